/*
 * Each game event has a handler that turns its arguments into a name and a parameter list. All of
 * them end in CustomEvent, which hands the event to the analytics service. Handlers given a level
 * take the index from it through LevelEvent, while those without one ask LevelController for the
 * current level. Missing levels, shapes and power-ups become fixed substitute values, so an event
 * is still sent. The controller keeps no state of its own.
 */
#include "game/services/AnalyticsController.h"

#include "game/levels/Level.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelReferee.h"
#include "game/levels/LevelShape.h"
#include "game/levels/ShapeReferee.h"
#include "game/player/Player.h"
#include "game/services/LeaderboardController.h"

#include <utility>

namespace quill {

namespace {

// A null power-up is reported under the name of the None type.
std::string PowerUpTypeName(const PowerUp* powerUp) {
    return ToString(powerUp ? powerUp->PowerUpType : PowerUpTypeEnum::None);
}

// A null shape is reported as index 0, so a reader of the data can't tell it from a shape whose ID
// is 0.
int32_t ShapeIndex(const LevelShape* levelShape) { return levelShape ? levelShape->ID : 0; }

} // namespace

// The handlers' parameters have to match what each event raises, so a change to an event's
// signature has to be made here too.
void AnalyticsController::OnEnable() {
    Listen(LevelController::onLevelLoaded, &AnalyticsController::OnLevelLoaded);
    Listen(LevelReferee::onLevelSuccess, &AnalyticsController::OnLevelSuccess);
    Listen(LevelReferee::onLevelFailed, &AnalyticsController::OnLevelFailed);
    Listen(LevelController::onGameOver, &AnalyticsController::OnGameOver);
    Listen(SelectLevelItemEvents::onTeleportToLevel, &AnalyticsController::OnTeleportToLevel);
    Listen(Player::onPlayerAddLives, &AnalyticsController::OnPlayerAddLives);
    Listen(Player::onPlayerRemoveLives, &AnalyticsController::OnPlayerRemoveLives);
    Listen(Player::onPlayerStartNewGame, &AnalyticsController::OnPlayerStartNewGame);
    Listen(LeaderboardController::onReportLeaderboardScore, &AnalyticsController::OnReportLeaderboardScore);
    Listen(PowerUp::onPowerUpEarned, &AnalyticsController::OnPowerUpEarned);
    Listen(PowerUp::onPowerUpUsed, &AnalyticsController::OnPowerUpUsed);
    Listen(ShapeReferee::onLevelShapeSuccess, &AnalyticsController::OnLevelShapeSuccess);
    Listen(ShapeReferee::onLevelShapeFailed, &AnalyticsController::OnLevelShapeFailed);
}

void AnalyticsController::CustomEvent(std::string_view eventName) { AnalyticsService::Current().Send(eventName); }

void AnalyticsController::CustomEvent(std::string_view eventName, const AnalyticsParameters& eventData) {
    AnalyticsService::Current().Send(eventName, eventData);
}

// `eventData` is taken by value because the index is appended to it; the caller's list stays as it
// was. A failed level with ID 7 goes out as "Reason", then "level_index" = 7. A null level gives
// -1.
void AnalyticsController::LevelEvent(std::string_view eventName, const Level* level, AnalyticsParameters eventData) {
    eventData.emplace_back("level_index", level ? level->ID : NoLevelIndex);
    CustomEvent(eventName, eventData);
}

int32_t AnalyticsController::CurrentLevelIndex() {
    const LevelController* levels = LevelController::Instance;
    // Both the controller and its current level may be absent, for example before a level is
    // loaded; either case gives NoLevelIndex.
    return levels && levels->CurrentLevel ? levels->CurrentLevel->ID : NoLevelIndex;
}

// The event names and parameter keys below are plain text that the service receives as is, so
// renaming one splits its data into an old and a new series.
void AnalyticsController::OnLevelLoaded(Level* level) { LevelEvent("level_start", level); }

void AnalyticsController::OnLevelSuccess(Level* level) { LevelEvent("level_complete", level); }

void AnalyticsController::OnLevelFailed(Level* level, LevelFailureReason reason) {
    // The level comes from the event and not from CurrentLevelIndex, so the index is that of the
    // level that failed.
    LevelEvent("LevelFailed", level, {{"Reason", ToString(reason)}});
}

void AnalyticsController::OnGameOver(Level* level) { LevelEvent("GameOver", level); }

void AnalyticsController::OnTeleportToLevel(int32_t levelID) {
    // "ID" is the level id the event carries, so CustomEvent is used and no "level_index" is
    // added.
    CustomEvent("TeleportToLevel", {{"ID", levelID}, {"Teleport", true}});
}

void AnalyticsController::OnPlayerAddLives(int32_t numLives, bool gameOver, bool upsell) {
    CustomEvent(
        "PlayerAddLives",
        {{"NumLives", numLives}, {"level_index", CurrentLevelIndex()}, {"isGameOver", gameOver}, {"isUpsell", upsell}});
}

void AnalyticsController::OnPlayerRemoveLives(int32_t numLives) {
    CustomEvent("PlayerRemoveLives", {{"NumLives", numLives}, {"level_index", CurrentLevelIndex()}});
}

void AnalyticsController::OnPlayerStartNewGame(int32_t numLives) {
    CustomEvent("StartNewGame", {{"NumLives", numLives}});
}

void AnalyticsController::OnReportLeaderboardScore(int32_t score) {
    CustomEvent("LeaderboardReportScore", {{"Score", score}});
}

void AnalyticsController::OnPowerUpEarned(PowerUp* powerUp) {
    // "LevelID" holds the same value that other events call "level_index", including -1 without a
    // level.
    CustomEvent("PowerUp_Earned", {{"Type", PowerUpTypeName(powerUp)}, {"LevelID", CurrentLevelIndex()}});
}

void AnalyticsController::OnPowerUpUsed(PowerUp* powerUp) {
    CustomEvent("PowerUp_Used", {{"Type", PowerUpTypeName(powerUp)}, {"LevelID", CurrentLevelIndex()}});
}

void AnalyticsController::OnLevelShapeSuccess(LevelShape* levelShape) {
    CustomEvent("shape_complete", {{"shape_index", ShapeIndex(levelShape)}, {"level_index", CurrentLevelIndex()}});
}

void AnalyticsController::OnLevelShapeFailed(LevelShape* levelShape, LevelFailureReason reason) {
    // ToString sends the reason as a name, so the data doesn't depend on the numeric values of the
    // enumeration.
    CustomEvent("shape_failed", {{"shape_index", ShapeIndex(levelShape)},
                                 {"level_index", CurrentLevelIndex()},
                                 {"failure_reason", ToString(reason)}});
}

} // namespace quill
