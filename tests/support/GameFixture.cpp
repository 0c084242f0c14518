/*
 * Brings the full game scene to a playable state and drives it through the same singletons and
 * events the game uses. Replacement tables are first written to a settings file, whose address
 * goes to the scene fixture; the game is then built and stepped until its manager leaves NotReady.
 * After that a test starts a level and steps frames while it looks for shapes through the current
 * level's quadrants.
 */
#include "support/GameFixture.h"

#include "engine/core/GameObject.h"
#include "game/levels/Level.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelQuadrant.h"
#include "game/levels/LevelShape.h"
#include "game/screens/LevelClearedUpsellController.h"
#include "game/screens/TutorialController.h"
#include "game/screens/UIController.h"

#include <fstream>

namespace quill {

namespace {

RemoteSettingsOptions OptionsFor(const GameSettings& settings, const TempFolder& folder) {
    RemoteSettingsOptions options;
    // With nothing to replace, the options stay at their defaults and no file is written.
    if (settings.levels.empty() && settings.chaser.empty() && settings.extra.empty())
        return options;
    std::string members;
    // Joins the non-empty members with commas. Levels of [] and an extra of "Level_MaxBossRounds":
    // 1 give {"Level_Configs": [], "Level_MaxBossRounds": 1}.
    auto add = [&members](const std::string& member) {
        if (member.empty())
            return;
        members += members.empty() ? "" : ", ";
        members += member;
    };
    add(settings.levels.empty() ? "" : "\"Level_Configs\": " + settings.levels);
    add(settings.chaser.empty() ? "" : "\"ChaserAI_Configs\": " + settings.chaser);
    add(settings.extra);
    auto file = folder.Path() / "settings.json";
    // The stream is a temporary, closed at the end of this statement, so the text is in the file
    // before its address is used.
    std::ofstream(file) << "{" << members << "}";
    options.url = "file://" + file.string();
    options.cacheFolder = folder.Path();
    return options;
}

} // namespace

GameFixture::GameFixture(const GameSettings& settings, int seed, std::filesystem::path sharedDataDir)
    : folder(std::make_unique<TempFolder>()) {
    // The folder must exist before OptionsFor writes into it. It is also declared before the
    // fixture, so it is destroyed after it.
    fixture = std::make_unique<SceneFixture>(seed, OptionsFor(settings, *folder), std::move(sharedDataDir));
    fixture->BuildGame();
    // Comes after BuildGame, since without a TutorialController instance the call does nothing,
    // and before the first frame is stepped.
    SetTutorialsActive(settings.tutorials);
    fixture->StepUntil(
        [] {
            return GameManager::Instance && GameManager::Instance->GameState != GameManager::GameStateEnum::NotReady;
        },
        2000, true);
}

void GameFixture::StartNewGame(int levelID, GameManager::DifficultyEnum difficulty) {
    // Past the menus: the main menu goes at once, so that presses reach the shapes.
    if (UIController::Instance && UIController::Instance->MainMenuPanel)
        UIController::Instance->MainMenuPanel->SetActive(false);
    // Set before the event is raised, so its handlers already find the chosen difficulty.
    GameManager::Instance->SetDifficulty(difficulty);
    UIController::onStartNewGame.Raise(levelID);
    // Level 1 waits for the story intro; its button goes on at once.
    if (UIController::Instance && UIController::IsShowing(UIController::Instance->GameIntroPanel))
        LevelController::Instance->GameIntroButtonAction();
    SkipOffer();
}

void GameFixture::SkipOffer() {
    if (LevelClearedUpsellController* offers = LevelClearedUpsellController::Instance)
        if (offers->CurrentUpsellPanel)
            offers->ClosePanel();
}

void GameFixture::SetTutorialsActive(bool active) {
    if (TutorialController* tutorials = TutorialController::Instance)
        tutorials->GetGameObject().SetActive(active);
}

Level* GameFixture::CurrentLevel() const {
    return LevelController::Instance ? LevelController::Instance->CurrentLevel : nullptr;
}

std::vector<LevelShape*> GameFixture::HostedShapes() const {
    std::vector<LevelShape*> shapes;
    if (Level* level = CurrentLevel())
        for (LevelQuadrant* quadrant : level->levelQuadrants)
            if (quadrant->CurrentLevelShape)
                shapes.push_back(quadrant->CurrentLevelShape);
    return shapes;
}

LevelShape* GameFixture::StepUntilShapeLoaded(int maxFrames) {
    LevelShape* loaded = nullptr;
    StepUntil(
        [&] {
            // Goes through all the quadrants without stopping, so if several shapes have waypoints
            // in the same frame, the last in quadrant order is returned. The result stays null
            // when maxFrames run out.
            for (LevelShape* shape : HostedShapes())
                if (!shape->Waypoints.empty())
                    loaded = shape;
            return loaded != nullptr;
        },
        maxFrames);
    return loaded;
}

} // namespace quill
