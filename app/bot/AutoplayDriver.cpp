/*
 * Plays a run from the menus to its end by pressing the bot's finger on buttons and listening to
 * game events. Update is a small state machine: it walks through menuStep, then gives tutorials
 * and the panels between levels their taps. The event handlers fill current while a level runs and
 * move it to results when the level is cleared or lost, and the totals are computed from results.
 * A tap spans two updates, so a press in one call relies on the next call to release it. Once
 * finished or ending is set, later outcomes are ignored.
 */
#include "app/bot/AutoplayDriver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/ui/PanelAnimator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/levels/EndGameController.h"
#include "game/levels/Level.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelReferee.h"
#include "game/player/Player.h"
#include "game/screens/LevelClearedController.h"
#include "game/screens/LevelClearedUpsellController.h"
#include "game/screens/UIController.h"

#include <cstdio>

namespace quill {

void AutoplayDriver::OnEnable() {
    Listen(LevelController::onLevelLoaded, &AutoplayDriver::OnLevelLoaded);
    Listen(ShapeReferee::onLevelShapeSuccess, &AutoplayDriver::OnLevelShapeSuccess);
    Listen(Player::onPlayerRemoveLives, &AutoplayDriver::OnPlayerRemoveLives);
    Listen(LevelReferee::onLevelSuccess, &AutoplayDriver::OnLevelSuccess);
    Listen(LevelController::onGameOver, &AutoplayDriver::OnGameOver);
    Listen(EndGameController::onGameWon, &AutoplayDriver::OnGameWon);
}

void AutoplayDriver::Update() {
    // Looked up on the first update and kept; until a Bot is on the same object, nothing below
    // runs.
    if (!bot)
        bot = GetGameObject().GetComponent<Bot>();
    GameManager* manager = GameManager::Instance;
    if (!bot || !manager || manager->GameState == GameManager::GameStateEnum::NotReady)
        return;
    // Tutorials are handled only once the menus are done. While Step returns true, the panels and
    // the game-over check wait, so two users never move the finger in the same update.
    if (menuStep == MenuStep::Done && tutorials.Step(GetScene(), bot->Finger))
        return;
    // A tap is a press in one frame and a release in the next.
    if (menuStep != MenuStep::Done && bot->Finger.IsPressed()) {
        // Returning here keeps the release in a frame of its own; the next menu step is looked at
        // one update later.
        bot->Finger.Release();
        return;
    }
    if (menuStep != MenuStep::Done && StepThroughMenus())
        menuStep = MenuStep::Done;
    else if (menuStep == MenuStep::Done && !finished)
        StepPastPanels();
    // OnGameOver only sets ending. The quit happens here, once the panel's animator has reached 1,
    // or as soon as the panel shows if it has no animator.
    if (ending == Ending::GameOver && !finished && UIController::Instance) {
        const GameObject* panel = UIController::Instance->GameOverPanel;
        const PanelAnimator* animator = panel ? panel->GetComponent<PanelAnimator>() : nullptr;
        if (UIController::IsShowing(panel) && (!animator || animator->Progress() >= 1.0f))
            Finish();
    }
}

bool AutoplayDriver::StepThroughMenus() {
    UIController* ui = UIController::Instance;
    // The difficulty is set before the event is raised, so that whatever starts the game on it
    // finds the chosen one.
    if (!ui) {
        // A scene without the screens: the new game the difficulty panel would start.
        GameManager::Instance->SetDifficulty(difficulty);
        UIController::onStartNewGame.Raise(1);
        return true;
    }
    switch (menuStep) {
    case MenuStep::MainMenu: {
        // A hidden Play button is taken as the sign of a saved game, in which case Restart is the
        // button to tap.
        const bool saved = ui->MainMenu_PlayButton && !ui->MainMenu_PlayButton->ActiveSelf();
        if (TapWhenShown("MainMenuPanel", saved ? "MainMenu_RestartButton" : "MainMenu_PlayButton"))
            menuStep = MenuStep::Difficulty;
        return false;
    }
    case MenuStep::Difficulty:
        if (TapWhenShown("DifficultyPanel", DifficultyButtonName()))
            menuStep = MenuStep::Intro;
        return false;
    case MenuStep::Intro:
        // A game that starts past level 1 has no intro.
        if (LevelController::Instance && LevelController::Instance->CurrentLevel)
            return true;
        if (TapWhenShown("GameIntroPanel", "GameIntroPanel_Button"))
            menuStep = MenuStep::Lift;
        return false;
    // The intro tap leads here rather than to Done because Update releases a pressed finger only
    // while the menus are unfinished. This extra step guarantees play starts with the finger up.
    case MenuStep::Lift: return true; // the finger was lifted above
    case MenuStep::Done: break;
    }
    return true;
}

// Returns false without touching the finger when the panel, its animation, the button or the
// layout is not ready, so callers simply try again on the next update. On true the finger is down
// and the caller must see that it is lifted.
bool AutoplayDriver::TapWhenShown(const char* panelName, const char* buttonName) {
    Scene& scene = GetScene();
    GameObject* panel = scene.FindObject(panelName);
    GameObject* button = scene.FindObject(buttonName);
    const PanelAnimator* animator = panel ? panel->GetComponent<PanelAnimator>() : nullptr;
    if (!UIController::IsShowing(panel) || (animator && animator->Progress() < 1.0f) || !button ||
        !button->ActiveInHierarchy())
        return false;
    RectTransform* rect = button->GetComponent<RectTransform>();
    UiSystem* ui = scene.GetSystem<UiSystem>();
    if (!rect || !ui)
        return false;
    // Lays the widgets out first, so that the rectangle read next matches where the button is now.
    ui->Layout();
    bot->Finger.Press(rect->ScreenRect().Center());
    return true;
}

const char* AutoplayDriver::DifficultyButtonName() const {
    switch (difficulty) {
    case GameManager::DifficultyEnum::Easy: return "Difficulty_EasyButton";
    case GameManager::DifficultyEnum::Hard: return "Difficulty_HardButton";
    default: return "Difficulty_NormalButton";
    }
}

void AutoplayDriver::OnLevelLoaded(Level* level) {
    // Starts the counts afresh: whatever a level gathered without being cleared or lost is dropped
    // here and never reaches results.
    current = LevelResult{};
    current.level = level ? level->ID : 0;
    levelStartFrame = Time::frameCount();
}

void AutoplayDriver::OnLevelShapeSuccess(LevelShape*) { ++current.shapesCompleted; }

void AutoplayDriver::OnPlayerRemoveLives(int32_t numLives) { current.livesLost += numLives; }

void AutoplayDriver::OnLevelSuccess(Level*) {
    if (finished || ending != Ending::None)
        return;
    current.cleared = true;
    current.frames = Time::frameCount() - levelStartFrame;
    // Stored before the checks below, because LevelsCleared counts the entries of results and must
    // include this level.
    results.push_back(current);
    Report("level " + std::to_string(current.level) + ": " + std::to_string(current.shapesCompleted) +
           " shapes completed, " + std::to_string(current.livesLost) + " lives lost, " +
           std::to_string(current.frames) + " frames");
    // Checked before the level count: when the last level asked for is also the table's last,
    // quitting now would cut the game-won sequence off.
    if (GameWonFollows())
        return; // OnGameWon quits once the sequence has played
    if (LevelsCleared() >= levelsToPlay)
        Finish();
    else if (!LevelClearedController::Instance)
        StartSequence(PressOn());
}

bool AutoplayDriver::GameWonFollows() {
    LevelController* controller = LevelController::Instance;
    if (!controller || !controller->levelConfigs || !EndGameController::Instance)
        return false;
    int32_t rows = static_cast<int32_t>(controller->levelConfigs->Configs.size());
    // Level IDs are compared with the number of rows: in a table of 30, level 29 returns false and
    // level 30 true. This relies on IDs counting up from 1.
    if (current.level < rows)
        return false;
    tableLevels = rows;
    return true;
}

void AutoplayDriver::OnGameWon() {
    if (finished || ending != Ending::None)
        return;
    // Set before Finish, so that Succeeded and Summary already see the win when the application
    // quits.
    ending = Ending::GameWon;
    Finish();
}

void AutoplayDriver::OnGameOver(Level*) {
    if (finished || ending != Ending::None)
        return;
    ending = Ending::GameOver;
    current.frames = Time::frameCount() - levelStartFrame;
    // Stored with cleared still false, so its shapes, lives and frames enter the totals but
    // LevelsCleared skips it.
    results.push_back(current);
    Report("level " + std::to_string(current.level) + ": game over after " + std::to_string(current.shapesCompleted) +
           " shapes completed, " + std::to_string(current.livesLost) + " lives lost, " +
           std::to_string(current.frames) + " frames");
}

Sequence AutoplayDriver::PressOn() {
    co_await Wait(continueDelay);
    // The controller is looked up after the wait, since it may have gone in the meantime.
    if (LevelController::Instance)
        LevelController::Instance->LoadNextLevel();
}

bool AutoplayDriver::StepPastPanels() {
    if (panelTapped) {
        // A tap is a press in one frame and a release in the next.
        bot->Finger.Release();
        panelTapped = false;
        return true;
    }
    auto [panel, button] = PanelToPass();
    // A different panel restarts the clock, and so does no panel at all, so one that closes and
    // shows again is looked at for the full delay.
    if (panel != panelSeen) {
        panelSeen = panel;
        panelSeenSeconds = 0.0f;
    }
    if (!panel)
        return false;
    panelSeenSeconds += Time::deltaTime();
    // With the default delay of 1 second at 60 frames a second, the tap comes after about 60
    // updates.
    if (panelSeenSeconds < continueDelay)
        return false;
    if (bot->Finger.IsPressed()) {
        // The panel came up under a tracing finger (the last-life offer): lift it first.
        bot->Finger.Release();
        return true;
    }
    // Stays false if the button was not ready; the time already counted is kept, so the tap is
    // tried again on the next update.
    panelTapped = TapWhenShown(panel->name.c_str(), button.c_str());
    return panelTapped;
}

// The first match wins, so when several panels show at once the last-life offer is closed first,
// then an offer, and the level-cleared panel comes last. An offer's button is found by name: the
// panel's own name followed by "_SkipButton".
std::pair<GameObject*, std::string> AutoplayDriver::PanelToPass() const {
    UIController* ui = UIController::Instance;
    if (ui && UIController::IsShowing(ui->UpsellBuyMoreLivesPanel))
        return {ui->UpsellBuyMoreLivesPanel, "UpsellBuyLives_CloseButton"};
    if (LevelClearedUpsellController* offers = LevelClearedUpsellController::Instance)
        if (GameObject* offer = offers->CurrentUpsellPanel; UIController::IsShowing(offer))
            return {offer, offer->name + "_SkipButton"};
    if (LevelClearedController* cleared = LevelClearedController::Instance)
        if (UIController::IsShowing(cleared->LevelClearedSubPanel))
            return {cleared->LevelClearedSubPanel, "LevelClearedContinueButton"};
    return {nullptr, {}};
}

void AutoplayDriver::Finish() {
    // Stops the handlers and panel taps from acting in updates that still run after Quit is asked
    // for.
    finished = true;
    Application::Quit();
}

int AutoplayDriver::LevelsCleared() const {
    int cleared = 0;
    for (const LevelResult& result : results)
        cleared += result.cleared ? 1 : 0;
    return cleared;
}

bool AutoplayDriver::Succeeded() const { return LevelsCleared() >= levelsToPlay || ending == Ending::GameWon; }

// Adds up results only, so a level still in play is left out.
std::string AutoplayDriver::Summary() const {
    int shapes = 0, lives = 0;
    uint64_t frames = 0;
    for (const LevelResult& result : results) {
        shapes += result.shapesCompleted;
        lives += result.livesLost;
        frames += result.frames;
    }
    std::string text =
        "autoplay: " + std::to_string(LevelsCleared()) + " of " + std::to_string(levelsToPlay) + " levels cleared";
    // Asked for 40 levels with a table of 30, a won run reads "30 of 40 levels cleared (the table
    // has 30), game won". tableLevels is set by then, as GameWonFollows stores it when the last
    // level is cleared.
    if (ending == Ending::GameWon && tableLevels < levelsToPlay)
        text += " (the table has " + std::to_string(tableLevels) + ")";
    if (ending != Ending::None)
        text += ending == Ending::GameWon ? ", game won" : ", game over";
    return text + ", " + std::to_string(shapes) + " shapes completed, " + std::to_string(lives) + " lives lost, " +
           std::to_string(frames) + " frames";
}

void AutoplayDriver::Report(const std::string& line) const {
    if (report) {
        report(line);
        return;
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout); // in order with the log lines when both go to one pipe
}

} // namespace quill
