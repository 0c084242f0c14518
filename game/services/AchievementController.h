// AchievementController: the counters behind the achievements (shapes completed, shapes
// completed without the chaser winning, power-ups used and earned, the game won per difficulty)
// and their reports to the game services. The counters live in the achievement record from the
// first load on; a counter that reaches a band reports that band's achievement as fully done,
// again at every trigger while it stays in the band. Reports need a signed-in player
// (LeaderboardController); without one the counters still count and are saved. Depends on the
// game services, the stored data files, the key table and the events of the referees, the
// game-won sequence and the power-ups.
#pragma once

#include "engine/core/SingleInstance.h"
#include "game/frame/GameEvents.h"
#include "game/player/PowerUp.h"
#include "game/services/AchievementConfigs.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quill {

struct AchievementData;

class AchievementController : public SingleInstance<AchievementController> {
public:
    /// The key table, loaded when the game becomes ready.
    AchievementConfigs achievementConfigs;

    bool CompletedGameEasy = false;
    bool CompletedGame = false;
    bool CompletedGameHard = false;
    int32_t NumShapesCompletedAllTimeEasy = 0;
    int32_t NumShapesCompletedAllTime = 0;
    int32_t NumShapesCompletedAllTimeHard = 0;
    /// Not stored: every run starts them at 0.
    int32_t NumShapesCompletedWithoutDyingEasy = 0;
    int32_t NumShapesCompletedWithoutDying = 0;
    int32_t NumShapesCompletedWithoutDyingHard = 0;
    int32_t NumUsedSlowAIPowerUp = 0;
    int32_t NumUsedSimplifyPowerUp = 0;
    int32_t NumUsedFreezePowerUp = 0;
    int32_t NumEarnedSlowAIPowerUp = 0;
    int32_t NumEarnedSimplifyPowerUp = 0;
    int32_t NumEarnedFreezePowerUp = 0;

    /// Reports `progress` percent of the achievement `achievementID` when signed in; logs why not
    /// otherwise, and the platform's answer.
    void ReportAchievement(const std::string& achievementID, double progress);
    /// Reports the achievement of `key` for the current difficulty as done; a key without a row
    /// in the table is logged and skipped.
    void ReportAchievementKey(std::string_view key);
    /// The platform's achievements screen.
    void OpenAchievements();
    /// Writes the achievement record.
    void SaveAchievementData();
    /// Reads the achievement record into the counters, if there is one.
    void LoadAchievementData();
    /// The record as the achievement file stores it.
    AchievementData ToAchievementData() const;

    /// (identifier, key) of every table row for the current difficulty and platform, in table
    /// order: what the achievements screen lists.
    std::vector<std::pair<std::string, std::string>> CurrentDifficultyAchievements() const;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void OnGameStateReady();
    void OnLevelShapeSuccess(LevelShape* levelShape);
    void OnLevelShapeFailed(LevelShape* levelShape, LevelFailureReason reason);
    void OnLevelSuccess(Level* level);
    void OnGameWon();
    void OnPowerUpUsed(PowerUp* powerUp);
    void OnPowerUpEarned(PowerUp* powerUp);
    /// The counters the current difficulty's shape events touch: Easy's on Easy, else Normal's.
    int32_t& ShapesCompletedCounter();
    int32_t& WithoutDyingCounter();
    int32_t* UsedCounter(PowerUpTypeEnum type);
    int32_t* EarnedCounter(PowerUpTypeEnum type);
};

} // namespace quill
