// The known records behind the golden save files in tests/data/saves/, shared by the record,
// controller and inspector tests.
#pragma once

#include "game/persistence/RoundTripDate.h"
#include "game/persistence/StoredRecords.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace quill::golden {

inline std::filesystem::path SavesFolder() { return std::filesystem::path(QUILLRUN_TEST_DATA_DIR) / "saves"; }

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline std::string Never() { return RoundTripDate::MinValue().ToRoundTripString(); }

/// A fresh profile: starting lives, nothing completed, no power-ups, both dates "never".
inline PlayerData FreshPlayer() {
    PlayerData data;
    data.numLives = 3;
    data.lastEarnedPowerUpPrize = Never();
    data.lastReviewPrompt = Never();
    return data;
}

/// A profile some levels in: completed levels out of order, a mixed inventory, a stamped prize.
inline PlayerData PlayerWithProgress() {
    PlayerData data;
    data.numLives = 5;
    data.completedLevels = {1, 2, 3, 5, 4};
    data.powerUps = {1, 3, 1, 2};
    data.lastEarnedPowerUpPrize =
        RoundTripDate::FromParts(2024, 3, 5, 10, 20, 30, 1'234'567, RoundTripDate::KindEnum::Utc)->ToRoundTripString();
    data.lastReviewPrompt = Never();
    data.numReviewPrompts = 2;
    return data;
}

/// Level 7 on Hard with a SimplifyShape three quarters earned in slot one and slot two empty.
inline SavedGameData SavedGameSecondSlotEmpty() {
    SavedGameData data;
    data.difficulty = 2;
    data.currentLevelID = 7;
    data.slotOnePowerUp = 3;
    data.slotOnePowerUpEarnAmount = 0.75f;
    return data;
}

inline MusicData Music() { return MusicData{-12.5f}; }
inline SFXData Effects() { return SFXData{-80.0f}; }

/// Twelve counters with distinct values, so any swap shows.
inline AchievementData Achievements() {
    AchievementData data;
    data.numShapesCompletedAllTimeEasy = 120;
    data.numShapesCompletedAllTime = 345;
    data.numShapesCompletedAllTimeHard = 67;
    data.completedGameEasy = 1;
    data.completedGame = 1;
    data.completedGameHard = 0;
    data.numUsedSlowAIPowerUp = 8;
    data.numUsedSimplifyPowerUp = 9;
    data.numUsedFreezePowerUp = 10;
    data.numEarnedSlowAIPowerUp = 11;
    data.numEarnedSimplifyPowerUp = 12;
    data.numEarnedFreezePowerUp = 13;
    return data;
}

} // namespace quill::golden
