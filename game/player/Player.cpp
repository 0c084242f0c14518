#include "game/player/Player.h"

#include "engine/core/Log.h"
#include "engine/services/RemoteSettings.h"
#include "game/frame/GameEvents.h"
#include "game/frame/GameManager.h"
#include "game/persistence/StoredDataController.h"

#include <algorithm>
#include <optional>
#include <string>

namespace quill {

namespace {

// A stored date the profile cannot read keeps the field's "never" value: for the prize clock
// that means the next check restarts it, which gives nothing away.
RoundTripDate ParseStoredDate(const std::optional<std::string>& text, const char* member) {
    if (!text)
        return RoundTripDate::MinValue();
    Result<RoundTripDate> date = RoundTripDate::Parse(*text);
    if (!date) {
        Log::Warning(std::string("Player file: unreadable ") + member + " \"" + *text + "\": " + date.Error());
        return RoundTripDate::MinValue();
    }
    return *date;
}

// The text in `text`, made only when there is none: emplace would drop the storage to reuse.
std::string& KeptText(std::optional<std::string>& text) {
    if (!text)
        text.emplace();
    return *text;
}

} // namespace

int32_t PowerUpInventory::Count(PowerUpTypeEnum type) const {
    return Index(type) < counts.size() ? counts[Index(type)] : 0;
}

void PowerUpInventory::Add(PowerUpTypeEnum type) {
    entries.push_back(static_cast<int32_t>(type));
    if (Index(type) < counts.size())
        ++counts[Index(type)];
}

bool PowerUpInventory::RemoveFirst(PowerUpTypeEnum type) {
    auto owned = std::find(entries.begin(), entries.end(), static_cast<int32_t>(type));
    if (owned == entries.end())
        return false;
    entries.erase(owned);
    if (Index(type) < counts.size())
        --counts[Index(type)];
    return true;
}

void Player::Awake() { Lives = numStartingLives; }

void Player::OnEnable() {
    Listen(LevelRefereeEvents::onLevelSuccess, &Player::OnLevelSuccess);
    Listen(PowerUp::onPowerUpEarned, &Player::OnPowerUpEarned);
    Listen(PowerUp::onPowerUpUsed, &Player::OnPowerUpUsed);
    Listen(UIControllerEvents::onStartNewGame, &Player::OnStartNewGame);
    Listen(UIControllerEvents::onResumeSavedGame, &Player::OnResumeSavedGame);
    Listen(GameManager::onGameStateReady, &Player::OnGameStateReady);
}

// Loaded before the first frame rather than in Awake, so that every controller built with the
// scene is already listening for onSavedDataLoaded.
void Player::Start() { LoadPlayerData(); }

void Player::OnGameStateReady() {
    const RemoteSettings& settings = RemoteSettings::Current();
    numStartingLives = settings.GetInt("Player_NumStartingLives", numStartingLives);
    dailyPowerUpEarnRate = settings.GetInt("DailyPowerUp_EarnRateInDays", dailyPowerUpEarnRate);
}

void Player::AddLives(int32_t numLives, bool gameOver, bool upsell) {
    Lives += numLives;
    SavePlayerData();
    onPlayerAddLives.Raise(numLives, gameOver, upsell);
}

void Player::RemoveLives(int32_t numLives) {
    Lives -= numLives;
    SavePlayerData();
    onPlayerRemoveLives.Raise(numLives);
}

bool Player::AddCompletedLevel(int32_t levelID) {
    if (!CompletedLevels.insert(levelID).second)
        return false;
    SavePlayerData();
    return true;
}

bool Player::RemoveCompletedLevel(int32_t levelID) {
    if (CompletedLevels.erase(levelID) == 0)
        return false;
    SavePlayerData();
    return true;
}

void Player::AddPowerUp(const PowerUp& powerUp) {
    PowerUps.Add(powerUp.PowerUpType);
    SavePlayerData();
    onAddedPowerUp.Raise(powerUp.PowerUpType);
}

void Player::AddPowerUpOfType(PowerUpTypeEnum powerUpType) { AddPowerUp(PowerUp(powerUpType)); }

void Player::RemovePowerUp(const PowerUp& powerUp) {
    PowerUps.RemoveFirst(powerUp.PowerUpType);
    SavePlayerData();
}

int32_t Player::GetNumPowerUpsOfType(PowerUpTypeEnum powerUpType) const { return PowerUps.Count(powerUpType); }

bool Player::HasEarnedDailyPowerUp() {
    if (LastEarnedPowerUpPrize.IsMinValue()) {
        RedeemedDailyPowerUp();
        return false;
    }
    // Whole days, truncated toward zero: 23 h 59 min is no day, and a clock set back gives a
    // negative count.
    int64_t elapsed = RoundTripDate::UtcNow().Ticks() - LastEarnedPowerUpPrize.Ticks();
    return elapsed / RoundTripDate::TicksPerDay >= dailyPowerUpEarnRate;
}

void Player::RedeemedDailyPowerUp() {
    LastEarnedPowerUpPrize = RoundTripDate::UtcNow();
    SavePlayerData();
}

void Player::LogReviewPrompt() {
    LastReviewPrompt = RoundTripDate::UtcNow();
    NumReviewPrompts += 1;
    SavePlayerData();
}

PlayerData Player::ToPlayerData() const {
    PlayerData data;
    FillRecord(data);
    return data;
}

// Assigns into the record's existing storage, so that refilling the kept record allocates
// nothing once it has grown to the profile's size.
void Player::FillRecord(PlayerData& data) const {
    data.numLives = Lives;
    data.completedLevels.assign(CompletedLevels.begin(), CompletedLevels.end());
    data.powerUps = PowerUps.Stored();
    LastEarnedPowerUpPrize.WriteRoundTripString(KeptText(data.lastEarnedPowerUpPrize));
    LastReviewPrompt.WriteRoundTripString(KeptText(data.lastReviewPrompt));
    data.numReviewPrompts = NumReviewPrompts;
}

void Player::SavePlayerData() {
    FillRecord(savedRecord);
    StoredDataController::SavePlayerData(savedRecord);
}

void Player::LoadPlayerData() {
    if (std::optional<PlayerData> data = StoredDataController::LoadPlayerData())
        ApplyPlayerData(*data);
    onSavedDataLoaded.Raise();
}

void Player::ApplyPlayerData(const PlayerData& data) {
    CompletedLevels.insert(data.completedLevels.begin(), data.completedLevels.end());
    int32_t unknown = 0;
    for (int32_t type : data.powerUps) {
        if (PowerUp::IsKnownType(type))
            PowerUps.Add(static_cast<PowerUpTypeEnum>(type));
        else
            ++unknown;
    }
    if (unknown > 0)
        Log::Warning("Player file: " + std::to_string(unknown) + " power-ups of unknown type dropped");
    LastEarnedPowerUpPrize = ParseStoredDate(data.lastEarnedPowerUpPrize, "lastEarnedPowerUpPrize");
    LastReviewPrompt = ParseStoredDate(data.lastReviewPrompt, "lastReviewPrompt");
    NumReviewPrompts = data.numReviewPrompts;
    Lives = data.numLives;
    if (Lives <= 0) {
        // A profile that ended on its last life starts the next run with lives again.
        Lives = LivesAfterEmptyStore;
        SavePlayerData();
    }
}

void Player::OnStartNewGame(int32_t) {
    // A player holding more than the starting lives keeps them. The refill reaches the file with
    // the next saved change.
    if (Lives < numStartingLives)
        Lives = numStartingLives;
    onPlayerStartNewGame.Raise(Lives);
}

void Player::OnResumeSavedGame() {
    if (Lives <= 0)
        Lives = numStartingLives;
}

void Player::OnLevelSuccess(Level* level) {
    if (level)
        AddCompletedLevel(LevelHandle::ID(*level));
}

void Player::OnPowerUpEarned(PowerUp* powerUp) {
    if (powerUp)
        AddPowerUp(*powerUp);
}

void Player::OnPowerUpUsed(PowerUp* powerUp) {
    if (powerUp)
        RemovePowerUp(*powerUp);
}

} // namespace quill
