#include "game/persistence/SavedGameController.h"

#include "engine/core/Log.h"
#include "game/levels/Level.h"
#include "game/levels/LevelController.h"
#include "game/persistence/StoredDataController.h"
#include "game/player/PowerUpSlot.h"
#include "game/player/PowerUpsController.h"
#include "game/screens/UIController.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace quill {

namespace {

// The first level is always where a new game begins, so only a later one is worth resuming.
constexpr int32_t FirstLevelID = 1;

std::shared_ptr<PowerUp> StoredSlot(int32_t type, float earnedAmount, const char* member) {
    if (type <= 0)
        return nullptr;
    if (!PowerUp::IsKnownType(type)) {
        Log::Warning(std::string("Saved game: ") + member + " has unknown power-up type " + std::to_string(type) +
                     "; the slot stays empty");
        return nullptr;
    }
    float progress = std::isfinite(earnedAmount) ? std::clamp(earnedAmount, 0.0f, 1.0f) : 0.0f;
    return std::make_shared<PowerUp>(static_cast<PowerUpTypeEnum>(type), progress);
}

GameManager::DifficultyEnum StoredDifficulty(int32_t value) {
    if (value >= static_cast<int32_t>(GameManager::DifficultyEnum::Easy) &&
        value <= static_cast<int32_t>(GameManager::DifficultyEnum::Hard))
        return static_cast<GameManager::DifficultyEnum>(value);
    Log::Warning("Saved game: unknown difficulty " + std::to_string(value) + "; Normal is used");
    return GameManager::DifficultyEnum::Normal;
}

std::shared_ptr<PowerUp> PowerUpIn(PowerUpSlot* slot) { return slot ? slot->GetPowerUpInSlot() : nullptr; }

} // namespace

void SavedGameController::Awake() { LoadSavedGameData(); }

void SavedGameController::OnEnable() {
    Listen(LevelController::onLevelLoaded, &SavedGameController::OnLevelLoaded);
    Listen(UIController::onStartNewGame, &SavedGameController::OnStartNewGame);
    Listen(UIController::onResumeSavedGame, &SavedGameController::OnResumeSavedGame);
    Listen(LevelController::onGameOver, &SavedGameController::OnGameOver);
}

void SavedGameController::LoadSavedGameData() {
    if (std::optional<SavedGameData> data = StoredDataController::LoadSavedGameData()) {
        DifficultyLevel = StoredDifficulty(data->difficulty);
        CurrentLevelID = data->currentLevelID;
        if (CurrentLevelID > FirstLevelID)
            hasSavedGame = true;
        if (auto slot = StoredSlot(data->slotOnePowerUp, data->slotOnePowerUpEarnAmount, "slotOnePowerUp"))
            SlotOnePowerUp = std::move(slot);
        if (auto slot = StoredSlot(data->slotTwoPowerUp, data->slotTwoPowerUpEarnAmount, "slotTwoPowerUp"))
            SlotTwoPowerUp = std::move(slot);
    }
    onLoadedSavedGameData.Raise();
}

SavedGameData SavedGameController::ToSavedGameData() const {
    SavedGameData data;
    data.difficulty = static_cast<int32_t>(DifficultyLevel);
    data.currentLevelID = CurrentLevelID;
    if (SlotOnePowerUp) {
        data.slotOnePowerUp = static_cast<int32_t>(SlotOnePowerUp->PowerUpType);
        data.slotOnePowerUpEarnAmount = SlotOnePowerUp->EarnedAmount;
    }
    if (SlotTwoPowerUp) {
        data.slotTwoPowerUp = static_cast<int32_t>(SlotTwoPowerUp->PowerUpType);
        data.slotTwoPowerUpEarnAmount = SlotTwoPowerUp->EarnedAmount;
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
    CurrentLevelID = level->ID;
    PowerUpsController* powerUps = PowerUpsController::Instance;
    SlotOnePowerUp = powerUps ? PowerUpIn(powerUps->SlotOne) : nullptr;
    SlotTwoPowerUp = powerUps ? PowerUpIn(powerUps->SlotTwo) : nullptr;
    if (level->ID > FirstLevelID)
        hasSavedGame = true;
    // Written for the first level too; only Resume is not offered for it.
    SaveGameData();
}

void SavedGameController::OnStartNewGame(int32_t) {
    ClearSavedGame();
    // The difficulty panel has set the game's difficulty before the new game starts.
    if (GameManager::Instance)
        DifficultyLevel = GameManager::Instance->DifficultyLevel;
}

void SavedGameController::OnResumeSavedGame() {
    if (GameManager::Instance)
        GameManager::Instance->SetDifficulty(DifficultyLevel);
}

void SavedGameController::OnGameOver(Level*) {
    // Nothing: a game over keeps the saved game, so the player resumes where the game ended.
}

} // namespace quill
