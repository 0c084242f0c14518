// SavedGameController: remembers the game in progress (difficulty, level, both power-up slots)
// so that the player can resume it. It reads the saved-game file when created, rewrites it
// whenever a level has loaded and deletes it when a new game starts or a won game ends. A game
// can be resumed only once a level after the first has loaded.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/SingleInstance.h"
#include "game/frame/GameManager.h"
#include "game/persistence/StoredRecords.h"

#include <cstdint>
#include <memory>

namespace quill {

class Level;
class PowerUp;

class SavedGameController : public SingleInstance<SavedGameController> {
public:
    /// Raised once the saved-game file has been read, also when there was none.
    static inline Event<> onLoadedSavedGameData{"onLoadedSavedGameData"};

    GameManager::DifficultyEnum DifficultyLevel = GameManager::DifficultyEnum::Normal;
    /// The level to resume; 0 when nothing was ever saved.
    int32_t CurrentLevelID = 0;
    /// The power-ups of the slots when the level loaded: the slots' own objects, or the ones read
    /// from the file (which the slots take over on resume). Null for an empty slot.
    std::shared_ptr<PowerUp> SlotOnePowerUp;
    std::shared_ptr<PowerUp> SlotTwoPowerUp;

    void LoadSavedGameData();
    void SaveGameData();
    /// No game to resume any more, and the file is deleted; the other fields keep their values.
    void ClearSavedGame();
    bool HasSavedGame() const { return hasSavedGame; }

    /// The fields as the saved-game file stores them (type 0 and progress 0 for an empty slot).
    SavedGameData ToSavedGameData() const;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void OnLevelLoaded(Level* level);
    void OnStartNewGame(int32_t levelID);
    void OnResumeSavedGame();
    void OnGameOver(Level* level);

    bool hasSavedGame = false;
};

} // namespace quill
