// AnalyticsController: turns the game's events into analytics events (level start and result,
// shape results, lives, power-ups, score reports, level jumps) and passes the screens' reports
// on. Every event is a name with parameters in a fixed order; enumeration values go out as their
// names ("AIWon", "SlowAI"), which read the same in every version of the game. Sends never fail
// visibly. Depends on the engine's analytics service and on the events of the levels, referees,
// player, power-ups, level select and leaderboard.
#pragma once

#include "engine/core/SingleInstance.h"
#include "engine/services/AnalyticsService.h"
#include "game/frame/GameEvents.h"
#include "game/player/PowerUp.h"

#include <cstdint>
#include <string_view>

namespace quill {

class AnalyticsController : public SingleInstance<AnalyticsController> {
public:
    /// "level_index" when no level is loaded.
    static constexpr int32_t NoLevelIndex = -1;

    /// Sends `eventName` without parameters, or with `eventData`.
    void CustomEvent(std::string_view eventName);
    void CustomEvent(std::string_view eventName, const AnalyticsParameters& eventData);
    /// Sends `eventName` with `eventData` followed by "level_index" = the level's ID.
    void LevelEvent(std::string_view eventName, const Level* level, AnalyticsParameters eventData = {});

    /// The current level's ID, or NoLevelIndex.
    static int32_t CurrentLevelIndex();

protected:
    void OnEnable() override;

private:
    void OnLevelLoaded(Level* level);
    void OnLevelSuccess(Level* level);
    void OnLevelFailed(Level* level, LevelFailureReason reason);
    void OnGameOver(Level* level);
    void OnTeleportToLevel(int32_t levelID);
    void OnPlayerAddLives(int32_t numLives, bool gameOver, bool upsell);
    void OnPlayerRemoveLives(int32_t numLives);
    void OnPlayerStartNewGame(int32_t numLives);
    void OnReportLeaderboardScore(int32_t score);
    void OnPowerUpEarned(PowerUp* powerUp);
    void OnPowerUpUsed(PowerUp* powerUp);
    void OnLevelShapeSuccess(LevelShape* levelShape);
    void OnLevelShapeFailed(LevelShape* levelShape, LevelFailureReason reason);
};

} // namespace quill
