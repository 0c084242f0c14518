// Player and power-ups: the single profile of the local player (lives, completed levels, the
// power-up inventory, the daily prize clock and the review log). Every change is written to the
// player file at once, so the file always equals the profile in memory. Depends on the game
// frame, the levels' events and the stored data files.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/SingleInstance.h"
#include "game/persistence/RoundTripDate.h"
#include "game/persistence/StoredRecords.h"
#include "game/player/PowerUp.h"

#include <array>
#include <cstdint>
#include <set>
#include <vector>

namespace quill {

class Level;

/// The power-up inventory: one entry per owned power-up, in the order they were added, held in
/// the form the player file stores (the PowerUpTypeEnum values), with a count per type beside it
/// so that the slots' per-frame questions do not walk the list.
class PowerUpInventory {
public:
    size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    PowerUpTypeEnum operator[](size_t index) const { return static_cast<PowerUpTypeEnum>(entries[index]); }
    /// How many entries have that type.
    int32_t Count(PowerUpTypeEnum type) const;
    /// The entries as the player file stores them.
    const std::vector<int32_t>& Stored() const { return entries; }

private:
    friend class Player;
    void Add(PowerUpTypeEnum type);
    /// Removes the first entry of that type; false when there is none.
    bool RemoveFirst(PowerUpTypeEnum type);
    static size_t Index(PowerUpTypeEnum type) { return static_cast<size_t>(type); }

    std::vector<int32_t> entries;
    std::array<int32_t, 4> counts{}; // by type value, None included
};

class Player : public SingleInstance<Player> {
public:
    /// Raised after lives were added and saved: how many, and whether they came at game over /
    /// from an offer.
    static inline Event<int32_t, bool, bool> onPlayerAddLives{"onPlayerAddLives"};
    /// Raised after lives were removed and saved, with how many; Lives already holds the reduced value.
    static inline Event<int32_t> onPlayerRemoveLives{"onPlayerRemoveLives"};
    /// Raised after a power-up was added to the inventory and saved.
    static inline Event<PowerUpTypeEnum> onAddedPowerUp{"onAddedPowerUp"};
    /// Raised once the player file has been read, also when there was none.
    static inline Event<> onSavedDataLoaded{"onSavedDataLoaded"};
    /// Raised when a new game starts, with the lives after the refill.
    static inline Event<int32_t> onPlayerStartNewGame{"onPlayerStartNewGame"};

    /// A stored life count of 0 or less loads as this (not the starting number).
    static constexpr int32_t LivesAfterEmptyStore = 3;

    int32_t numStartingLives = 3;
    /// Lives left; not clamped.
    int32_t Lives = 3;
    std::set<int32_t> CompletedLevels;
    /// One entry per owned power-up, in the order they were added.
    PowerUpInventory PowerUps;
    /// When the daily prize clock was last stamped; the minimum value means never.
    RoundTripDate LastEarnedPowerUpPrize;
    /// Whole days between daily prizes.
    int32_t dailyPowerUpEarnRate = 1;
    RoundTripDate LastReviewPrompt;
    int32_t NumReviewPrompts = 0;

    void AddLives(int32_t numLives, bool gameOver, bool upsell);
    void RemoveLives(int32_t numLives);
    /// False (and no save) when the level was already completed.
    bool AddCompletedLevel(int32_t levelID);
    bool HasCompletedLevel(int32_t levelID) const { return CompletedLevels.contains(levelID); }
    /// False (and no save) when the level was not completed.
    bool RemoveCompletedLevel(int32_t levelID);
    /// Adds the power-up's type to the inventory; the object itself is not kept.
    void AddPowerUp(const PowerUp& powerUp);
    void AddPowerUpOfType(PowerUpTypeEnum powerUpType);
    /// Removes the first entry of the power-up's type, if any; saves either way.
    void RemovePowerUp(const PowerUp& powerUp);
    int32_t GetNumPowerUpsOfType(PowerUpTypeEnum powerUpType) const;
    /// True when the whole days since the clock was stamped reach the earn rate. The first check
    /// of a never-stamped clock only stamps it and returns false.
    bool HasEarnedDailyPowerUp();
    /// Stamps the daily prize clock with the current UTC time and saves.
    void RedeemedDailyPowerUp();
    void LogReviewPrompt();

    /// The profile as the player file stores it.
    PlayerData ToPlayerData() const;
    void SavePlayerData();
    /// Reads the player file into the profile, then raises onSavedDataLoaded.
    void LoadPlayerData();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    void OnGameStateReady();
    void OnStartNewGame(int32_t levelID);
    void OnResumeSavedGame();
    void OnLevelSuccess(Level* level);
    void OnPowerUpEarned(PowerUp* powerUp);
    void OnPowerUpUsed(PowerUp* powerUp);
    void ApplyPlayerData(const PlayerData& data);
    void FillRecord(PlayerData& data) const;

    /// The record of the last save, kept so that the next one reuses its storage.
    PlayerData savedRecord;
};

} // namespace quill
