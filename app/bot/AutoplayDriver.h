// AutoplayDriver: runs a bot through a number of levels from level 1. It starts the new game
// once the game is ready, presses on after each cleared level as the level-cleared panel's
// continue button does, and reports one line per level and a summary.
#pragma once

#include "app/bot/Bot.h"
#include "engine/core/Component.h"
#include "game/frame/GameManager.h"
#include "game/levels/ShapeReferee.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quill {

class Level;

class AutoplayDriver : public Component {
public:
    struct LevelResult {
        int32_t level = 0;
        int shapesCompleted = 0;
        int livesLost = 0;
        uint64_t frames = 0;
        bool cleared = false;
    };

    int levelsToPlay = 1;
    GameManager::DifficultyEnum difficulty = GameManager::DifficultyEnum::Normal;
    /// Seconds between a cleared level and the load of the next.
    float continueDelay = 1.0f;
    /// Receives each report line; stdout when empty.
    std::function<void(const std::string&)> report;

    bool IsFinished() const { return finished; }
    const std::vector<LevelResult>& Results() const { return results; }
    int LevelsCleared() const;
    /// "autoplay: 10 of 10 levels cleared, 43 shapes completed, 2 lives lost, 23456 frames".
    std::string Summary() const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void OnLevelLoaded(Level* level);
    void OnLevelShapeSuccess(LevelShape* levelShape);
    void OnPlayerRemoveLives(int32_t numLives);
    void OnLevelSuccess(Level* level);
    void OnGameOver(Level* level);
    void Finish(bool clearedCurrent);
    void Report(const std::string& line) const;
    Sequence PressOn();

    LevelResult current;
    uint64_t levelStartFrame = 0;
    std::vector<LevelResult> results;
    bool started = false;
    bool finished = false;
};

} // namespace quill
