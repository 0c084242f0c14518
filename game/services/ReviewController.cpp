/*
 * Answers whether a rating prompt is allowed now, from the prompt log kept on the player. Remote
 * settings can replace both thresholds when the game state is ready. A success on the matching
 * level opens the level-based path, which then runs the same rule as the direct one.
 */
#include "game/services/ReviewController.h"

#include "engine/services/RemoteSettings.h"
#include "game/frame/GameManager.h"
#include "game/levels/Level.h"
#include "game/levels/LevelReferee.h"
#include "game/persistence/RoundTripDate.h"
#include "game/player/Player.h"

namespace quill {

namespace {

constexpr int32_t MaxPromptsPerYear = 3;

} // namespace

void ReviewController::OnEnable() {
    Listen(GameManager::onGameStateReady, &ReviewController::OnGameStateReady);
    Listen(LevelReferee::onLevelSuccess, &ReviewController::OnLevelSuccess);
}

void ReviewController::OnGameStateReady() {
    const RemoteSettings& settings = RemoteSettings::Current();
    maxRequestDays = settings.GetInt("Days_RequestReview", maxRequestDays);
    requestLevelID = settings.GetInt("Level_RequestReview", requestLevelID);
}

void ReviewController::OnLevelSuccess(Level* level) {
    if (level && level->ID == requestLevelID)
        canRequestLevelReview = true;
}

// The year is compared first, so a last prompt on 31 December gives yes on 1 January, whatever
// maxRequestDays says.
bool ReviewController::CanRequestReview() {
    Player* player = Player::Instance;
    if (!player)
        return false;
    const RoundTripDate now = RoundTripDate::UtcNow();
    if (player->LastReviewPrompt.Year() < now.Year()) {
        player->NumReviewPrompts = 0;
        return true;
    }
    if (player->NumReviewPrompts >= MaxPromptsPerYear)
        return false;
    // Dividing as doubles keeps part days: with maxRequestDays at 1, 36 hours gives 1.5 and
    // passes, while 12 hours gives 0.5 and fails.
    const double daysSince = static_cast<double>(now.Ticks() - player->LastReviewPrompt.Ticks()) /
                             static_cast<double>(RoundTripDate::TicksPerDay);
    return daysSince >= static_cast<double>(maxRequestDays);
}

void ReviewController::RequestReview() { CanRequestReview(); }

void ReviewController::RequestLevelBasedReview() {
    if (canRequestLevelReview)
        RequestReview();
}

} // namespace quill
