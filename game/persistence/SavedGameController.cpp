/*
 * Keeps the state of the game in progress in step with its save file. Awake fills the fields from
 * the file, each loaded level overwrites them and saves, a new game deletes the file, and resuming
 * hands the stored difficulty back to GameManager. File access goes through StoredDataController
 * and power-ups through SavedPowerUps. `hasSavedGame` is separate from the file's existence: a
 * file for the first level is written but offers nothing to resume.
 */
#include "game/persistence/SavedGameController.h"

#include "engine/core/Log.h"
#include "game/frame/GameEvents.h"
#include "game/persistence/SavedPowerUps.h"
#include "game/persistence/StoredDataController.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace quill {

namespace {

// The first level is always where a new game begins, so only a later one is worth resuming.
constexpr int32_t FirstLevelID = 1;

// Type 0 or below is an empty slot and passes silently; an unknown positive type is logged with
// the member's name. Both give null.
std::shared_ptr<PowerUp> StoredSlot(int32_t type, float earnedAmount, const char* member) {
    if (type <= 0)
        return nullptr;
    if (!SavedPowerUps::IsKnownType(type)) {
        Log::Warning(std::string("Saved game: ") + member + " has unknown power-up type " + std::to_string(type) +
                     "; the slot stays empty");
        return nullptr;
    }
    // std::clamp lets NaN through because its comparisons are all false, hence the isfinite test.
    // 1.7 becomes 1, while NaN and infinity become 0.
    float progress = std::isfinite(earnedAmount) ? std::clamp(earnedAmount, 0.0f, 1.0f) : 0.0f;
    return SavedPowerUps::Make(type, progress);
}

GameManager::DifficultyEnum StoredDifficulty(int32_t value) {
    // The range test relies on the enumerators from Easy to Hard having consecutive values.
    if (value >= static_cast<int32_t>(GameManager::DifficultyEnum::Easy) &&
        value <= static_cast<int32_t>(GameManager::DifficultyEnum::Hard))
        return static_cast<GameManager::DifficultyEnum>(value);
    Log::Warning("Saved game: unknown difficulty " + std::to_string(value) + "; Normal is used");
    return GameManager::DifficultyEnum::Normal;
}

} // namespace

void SavedGameController::Awake() { LoadSavedGameData(); }

void SavedGameController::OnEnable() {
    Listen(LevelControllerEvents::onLevelLoaded, &SavedGameController::OnLevelLoaded);
    Listen(UIControllerEvents::onStartNewGame, &SavedGameController::OnStartNewGame);
    Listen(UIControllerEvents::onResumeSavedGame, &SavedGameController::OnResumeSavedGame);
    Listen(LevelControllerEvents::onGameOver, &SavedGameController::OnGameOver);
}

void SavedGameController::LoadSavedGameData() {
    if (std::optional<SavedGameData> data = StoredDataController::LoadSavedGameData()) {
        DifficultyLevel = StoredDifficulty(data->difficulty);
        CurrentLevelID = data->currentLevelID;
        // The flag is only ever set here. A file that holds level 1 fills the fields but leaves
        // the flag false.
        if (CurrentLevelID > FirstLevelID)
            hasSavedGame = true;
        // An empty or unknown stored slot leaves the field as it was, which is null on the first
        // load.
        if (auto slot = StoredSlot(data->slotOnePowerUp, data->slotOnePowerUpEarnAmount, "slotOnePowerUp"))
            SlotOnePowerUp = std::move(slot);
        if (auto slot = StoredSlot(data->slotTwoPowerUp, data->slotTwoPowerUpEarnAmount, "slotTwoPowerUp"))
            SlotTwoPowerUp = std::move(slot);
    }
    // Raised after the fields are filled, so a listener can read them.
    onLoadedSavedGameData.Raise();
}

SavedGameData SavedGameController::ToSavedGameData() const {
    SavedGameData data;
    data.difficulty = static_cast<int32_t>(DifficultyLevel);
    data.currentLevelID = CurrentLevelID;
    // Make, StoredType and EarnedAmount mirror each other: what is written here is what StoredSlot
    // turns back into a power-up.
    if (SlotOnePowerUp) {
        data.slotOnePowerUp = SavedPowerUps::StoredType(*SlotOnePowerUp);
        data.slotOnePowerUpEarnAmount = SavedPowerUps::EarnedAmount(*SlotOnePowerUp);
    }
    if (SlotTwoPowerUp) {
        data.slotTwoPowerUp = SavedPowerUps::StoredType(*SlotTwoPowerUp);
        data.slotTwoPowerUpEarnAmount = SavedPowerUps::EarnedAmount(*SlotTwoPowerUp);
    }
    return data;
}

void SavedGameController::SaveGameData() { StoredDataController::SaveGameData(ToSavedGameData()); }

void SavedGameController::ClearSavedGame() {
    hasSavedGame = false;
    StoredDataController::ClearSavedGameData();
}

void SavedGameController::OnLevelLoaded(Level* level) {
    if (!level)
        return;
    CurrentLevelID = LevelHandle::ID(*level);
    // Assigned even when null, so a slot that has become empty is also saved as empty.
    SlotOnePowerUp = SavedPowerUps::InSlot(1);
    SlotTwoPowerUp = SavedPowerUps::InSlot(2);
    if (CurrentLevelID > FirstLevelID)
        hasSavedGame = true;
    // Written for the first level too; only Resume is not offered for it.
    SaveGameData();
}

void SavedGameController::OnStartNewGame(int32_t) {
    // The file stays deleted only until the next level loads, when OnLevelLoaded writes it again
    // with the difficulty taken over here.
    ClearSavedGame();
    // The difficulty panel has set the game's difficulty before the new game starts.
    if (GameManager::Instance)
        DifficultyLevel = GameManager::Instance->DifficultyLevel;
}

void SavedGameController::OnResumeSavedGame() {
    // Only the difficulty is pushed from here; the level and the slots stay in the public fields.
    if (GameManager::Instance)
        GameManager::Instance->SetDifficulty(DifficultyLevel);
}

void SavedGameController::OnGameOver(Level*) {
    // Nothing: a game over keeps the saved game, so the player resumes where the game ended.
}

} // namespace quill
