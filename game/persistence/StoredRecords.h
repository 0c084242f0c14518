// The five records of the game's local files. Each is a plain data class whose members, in
// stream order and with their stream types, are those of the file: VisitMembers walks them in
// that order for encoding, typed decoding and inspection. Owners build a record from their
// current values when they save and read it back field by field when they load.
#pragma once

#include "engine/core/Result.h"
#include "game/persistence/Nrbf.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

/// The player profile: lives, completed levels, power-up inventory and two dates.
struct PlayerData {
    static constexpr std::string_view ClassName = "PlayerData";

    int32_t numLives = 0;
    /// Completed level numbers, in the set's iteration order.
    std::vector<int32_t> completedLevels;
    /// One PowerUpTypeEnum value (1, 2 or 3) per owned power-up, in inventory order.
    std::vector<int32_t> powerUps;
    /// RoundTripDate text ("O" form); none when the stream holds a null.
    std::optional<std::string> lastEarnedPowerUpPrize;
    std::optional<std::string> lastReviewPrompt;
    int32_t numReviewPrompts = 0;

    template <class Self, class Visitor>
    static void VisitMembers(Self& self, Visitor&& visit) {
        visit("numLives", self.numLives);
        visit("completedLevels", self.completedLevels);
        visit("powerUps", self.powerUps);
        visit("lastEarnedPowerUpPrize", self.lastEarnedPowerUpPrize);
        visit("lastReviewPrompt", self.lastReviewPrompt);
        visit("numReviewPrompts", self.numReviewPrompts);
    }

    std::string Encode() const;
    static Result<PlayerData> Decode(std::string_view bytes);
    static Result<PlayerData> FromStream(const NrbfStream& stream);
    bool operator==(const PlayerData&) const = default;
};

/// The music mixer level in decibels.
struct MusicData {
    static constexpr std::string_view ClassName = "MusicData";

    float Volume = 0.0f;

    template <class Self, class Visitor>
    static void VisitMembers(Self& self, Visitor&& visit) {
        visit("Volume", self.Volume);
    }

    std::string Encode() const;
    static Result<MusicData> Decode(std::string_view bytes);
    static Result<MusicData> FromStream(const NrbfStream& stream);
    bool operator==(const MusicData&) const = default;
};

/// The sound-effects mixer level in decibels.
struct SFXData {
    static constexpr std::string_view ClassName = "SFXData";

    float Volume = 0.0f;

    template <class Self, class Visitor>
    static void VisitMembers(Self& self, Visitor&& visit) {
        visit("Volume", self.Volume);
    }

    std::string Encode() const;
    static Result<SFXData> Decode(std::string_view bytes);
    static Result<SFXData> FromStream(const NrbfStream& stream);
    bool operator==(const SFXData&) const = default;
};

/// The achievement counters; the three completedGame… members hold 1 for true, 0 for false.
struct AchievementData {
    static constexpr std::string_view ClassName = "AchievementData";

    int32_t numShapesCompletedAllTimeEasy = 0;
    int32_t numShapesCompletedAllTime = 0;
    int32_t numShapesCompletedAllTimeHard = 0;
    int32_t completedGameEasy = 0;
    int32_t completedGame = 0;
    int32_t completedGameHard = 0;
    int32_t numUsedSlowAIPowerUp = 0;
    int32_t numUsedSimplifyPowerUp = 0;
    int32_t numUsedFreezePowerUp = 0;
    int32_t numEarnedSlowAIPowerUp = 0;
    int32_t numEarnedSimplifyPowerUp = 0;
    int32_t numEarnedFreezePowerUp = 0;

    template <class Self, class Visitor>
    static void VisitMembers(Self& self, Visitor&& visit) {
        visit("numShapesCompletedAllTimeEasy", self.numShapesCompletedAllTimeEasy);
        visit("numShapesCompletedAllTime", self.numShapesCompletedAllTime);
        visit("numShapesCompletedAllTimeHard", self.numShapesCompletedAllTimeHard);
        visit("completedGameEasy", self.completedGameEasy);
        visit("completedGame", self.completedGame);
        visit("completedGameHard", self.completedGameHard);
        visit("numUsedSlowAIPowerUp", self.numUsedSlowAIPowerUp);
        visit("numUsedSimplifyPowerUp", self.numUsedSimplifyPowerUp);
        visit("numUsedFreezePowerUp", self.numUsedFreezePowerUp);
        visit("numEarnedSlowAIPowerUp", self.numEarnedSlowAIPowerUp);
        visit("numEarnedSimplifyPowerUp", self.numEarnedSimplifyPowerUp);
        visit("numEarnedFreezePowerUp", self.numEarnedFreezePowerUp);
    }

    std::string Encode() const;
    static Result<AchievementData> Decode(std::string_view bytes);
    static Result<AchievementData> FromStream(const NrbfStream& stream);
    bool operator==(const AchievementData&) const = default;
};

/// The game in progress: difficulty, level and both power-up slots (type 0 = empty slot).
struct SavedGameData {
    static constexpr std::string_view ClassName = "SavedGameData";

    int32_t difficulty = 0;
    int32_t currentLevelID = 0;
    int32_t slotOnePowerUp = 0;
    int32_t slotTwoPowerUp = 0;
    float slotOnePowerUpEarnAmount = 0.0f;
    float slotTwoPowerUpEarnAmount = 0.0f;

    template <class Self, class Visitor>
    static void VisitMembers(Self& self, Visitor&& visit) {
        visit("difficulty", self.difficulty);
        visit("currentLevelID", self.currentLevelID);
        visit("slotOnePowerUp", self.slotOnePowerUp);
        visit("slotTwoPowerUp", self.slotTwoPowerUp);
        visit("slotOnePowerUpEarnAmount", self.slotOnePowerUpEarnAmount);
        visit("slotTwoPowerUpEarnAmount", self.slotTwoPowerUpEarnAmount);
    }

    std::string Encode() const;
    static Result<SavedGameData> Decode(std::string_view bytes);
    static Result<SavedGameData> FromStream(const NrbfStream& stream);
    bool operator==(const SavedGameData&) const = default;
};

} // namespace quill
