#include "app/bot/AutoplayDriver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "game/levels/EndGameController.h"
#include "game/levels/Level.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelReferee.h"
#include "game/player/Player.h"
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
    GameManager* manager = GameManager::Instance;
    if (started || !manager || manager->GameState == GameManager::GameStateEnum::NotReady)
        return;
    // The new game the difficulty panel would start.
    started = true;
    manager->SetDifficulty(difficulty);
    UIController::onStartNewGame.Raise(1);
}

void AutoplayDriver::OnLevelLoaded(Level* level) {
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
    results.push_back(current);
    Report("level " + std::to_string(current.level) + ": " + std::to_string(current.shapesCompleted) +
           " shapes completed, " + std::to_string(current.livesLost) + " lives lost, " +
           std::to_string(current.frames) + " frames");
    if (GameWonFollows())
        return; // OnGameWon quits once the sequence has played
    if (LevelsCleared() >= levelsToPlay)
        Finish();
    else
        StartSequence(PressOn());
}

bool AutoplayDriver::GameWonFollows() {
    LevelController* controller = LevelController::Instance;
    if (!controller || !controller->levelConfigs || !EndGameController::Instance)
        return false;
    int32_t rows = static_cast<int32_t>(controller->levelConfigs->Configs.size());
    if (current.level < rows)
        return false;
    tableLevels = rows;
    return true;
}

void AutoplayDriver::OnGameWon() {
    if (finished || ending != Ending::None)
        return;
    ending = Ending::GameWon;
    Finish();
}

void AutoplayDriver::OnGameOver(Level*) {
    if (finished || ending != Ending::None)
        return;
    ending = Ending::GameOver;
    current.frames = Time::frameCount() - levelStartFrame;
    results.push_back(current);
    Report("level " + std::to_string(current.level) + ": game over after " + std::to_string(current.shapesCompleted) +
           " shapes completed, " + std::to_string(current.livesLost) + " lives lost, " +
           std::to_string(current.frames) + " frames");
    StartSequence(PlayOutGameOver());
}

Sequence AutoplayDriver::PressOn() {
    co_await Wait(continueDelay);
    if (LevelController::Instance)
        LevelController::Instance->LoadNextLevel();
}

Sequence AutoplayDriver::PlayOutGameOver() {
    co_await Wait(GameOverPlayOutSeconds);
    Finish();
}

void AutoplayDriver::Finish() {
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
