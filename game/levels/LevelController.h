// Levels and rules: the level controller turns level numbers into running levels. It loads the
// level and chaser tables when the game becomes ready, creates the current Level from its
// template when a level starts, hands it its rows, starts play, and removes it again. Depends on
// the game frame, the tables and the level template of the scene.
#pragma once

#include "engine/core/ObjectTemplate.h"
#include "engine/core/SingleInstance.h"
#include "game/config/ChaserAIConfigs.h"
#include "game/config/LevelBiomeConfigs.h"
#include "game/config/LevelConfigs.h"
#include "game/frame/GameEvents.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace quill {

class Camera;
class GameObject;
class Level;

/// onLevelLoaded, onLevelUnloaded, onLevelReloaded and onGameOver come from LevelControllerEvents.
class LevelController : public SingleInstance<LevelController>, public LevelControllerEvents {
public:
    /// Seconds between the start of play and onLevelLoaded.
    static constexpr float LevelLoadedDelay = 0.25f;

    // Set in the scene.
    ObjectTemplate LevelTemplate;
    Camera* LevelCamera = nullptr;
    GameObject* LevelNumberPanel = nullptr;
    /// Show and hide the story intro before level 1 (the screens sit above the levels, so the
    /// scene links them). Without an opener the intro counts as dismissed at once.
    std::function<void()> OpenGameIntroPanelAction;
    std::function<void()> CloseGameIntroPanelAction;
    /// The offer shown before a level (levelID, the step that creates the level): the scene links
    /// the offers' controller. Without it every level is created at once.
    std::function<void(int32_t, std::function<void()>)> ShowRandomUpsellPanelAction;

    GameObject* CurrentLevelObject = nullptr;
    Level* CurrentLevel = nullptr;
    int32_t currentLevelID = 0;
    std::optional<LevelConfigs> levelConfigs;
    std::optional<ChaserAIConfigs> chaserAIConfigs;
    int32_t numMaxLevels = 100;

    int32_t GetNumLevels() const { return numMaxLevels; }
    /// The largest standard shape of the level; 2 when it has no row (or no table yet).
    int32_t GetNumMaxPointsForLevelID(int32_t levelID) const;

    void UnloadCurrentLevel();
    void HideCurrentLevel();
    Sequence LoadLevel(int32_t levelID, bool forceNoGameIntro);
    Sequence PlayCurrentLevel();
    void LoadNextLevel();
    void ReloadCurrentLevel();
    void LoadLevelWithLevelID(int32_t levelID);
    void GameIntroButtonAction();

protected:
    void OnEnable() override;

private:
    void OnGameStateReady();
    void OnStartNewGame(int32_t levelID);
    void OnResumeSavedGame();
    void OnLevelSuccess(Level* level);
    void OnLevelFailed(Level* level, LevelFailureReason failureReason);

    void CreateLevel(int32_t levelID);
    void ShowRandomUpsellPanel(int32_t levelID, std::function<void()> continuation);
    void OpenGameIntroPanel();
    size_t NumLevelRows() const { return levelConfigs ? levelConfigs->Configs.size() : 0; }

    /// The current level's biome is a wormhole's: the terrain's answer, or the biome table's in a
    /// scene without terrain.
    bool IsCurrentBiomeWormhole();
    void ShowTerrain();
    void ShowSun();

    /// The PlayCurrentLevel of the level created last, until it ends or the level is unloaded.
    SequenceHandle playingLevel = 0;
    std::optional<LevelBiomeConfigs> biomeTable;
    bool biomeTableTried = false;
};

} // namespace quill
