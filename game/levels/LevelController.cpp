/*
 * Builds the level and chaser tables once the game state is ready, then turns requests to start,
 * resume, repeat or advance into calls of LoadLevel. LoadLevel goes through an offer, or through
 * the intro for level 1, and either path leads to CreateLevel, which fills in the new level and
 * starts PlayCurrentLevel. The tables have to be built before that, or the level receives null
 * rows. CurrentLevel, CurrentLevelObject, currentLevelID and playingLevel describe one level
 * together, and UnloadCurrentLevel resets all four.
 */
#include "game/levels/LevelController.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/services/RemoteSettings.h"
#include "game/config/LevelBiomeTable.h"
#include "game/config/ShippedTables.h"
#include "game/config/TableSource.h"
#include "game/frame/GameManager.h"
#include "game/levels/EndGameController.h"
#include "game/levels/Level.h"
#include "game/levels/LevelReferee.h"
#include "game/persistence/SavedGameController.h"
#include "game/world/SunController.h"
#include "game/world/TerrainController.h"
#include "game/world/WormholeController.h"

namespace quill {

namespace {

// Builds one table from its shipped resource, or its remote replacement when that is acceptable.
template <class Table>
std::optional<Table> BuildTable(const char* resource, const char* remoteKey,
                                Result<Table> (*parse)(std::string_view, std::string_view)) {
    // A missing resource becomes empty text and goes on to the parser, so the failure surfaces as
    // a table error below rather than here. The shipped text is also handed to the remote settings
    // with the key.
    std::string shipped = Resources::LoadText(resource).value_or("");
    std::string remote = RemoteSettings::Current().GetJson(remoteKey, shipped);
    auto table = quill::LoadTable(remoteKey, shipped, remote, parse);
    if (!table) {
        // The program checks the shipped tables at start, so this means a broken installation.
        Log::Error(std::string("Cannot build ") + resource + ": " + table.Error());
        return std::nullopt;
    }
    return std::move(*table);
}

} // namespace

void LevelController::OnEnable() {
    // The intro panel's button runs this, and so can a script.
    ActionRegistry::Bind(this, "LevelController.GameIntroButtonAction",
                         [this](std::optional<int32_t>) { GameIntroButtonAction(); });
    Listen(GameManager::onGameStateReady, &LevelController::OnGameStateReady);
    Listen(UIControllerEvents::onStartNewGame, &LevelController::OnStartNewGame);
    Listen(UIControllerEvents::onResumeSavedGame, &LevelController::OnResumeSavedGame);
    Listen(LevelReferee::onLevelSuccess, &LevelController::OnLevelSuccess);
    Listen(LevelReferee::onLevelFailed, &LevelController::OnLevelFailed);
}

void LevelController::OnGameStateReady() {
    numMaxLevels = RemoteSettings::Current().GetInt("Level_NumMaxLevels", numMaxLevels);
    // A table that cannot be built leaves its optional empty. Later lookups check for that: the
    // largest shape falls back to 2 points, the row count to 0, and a created level gets a null
    // row.
    levelConfigs = BuildTable<LevelConfigs>(ShippedTables::LevelsResource, "Level_Configs", &LevelConfigs::Parse);
    chaserAIConfigs =
        BuildTable<ChaserAIConfigs>(ShippedTables::ChaserAIResource, "ChaserAI_Configs", &ChaserAIConfigs::Parse);
}

int32_t LevelController::GetNumMaxPointsForLevelID(int32_t levelID) const {
    return levelConfigs ? levelConfigs->GetNumMaxPointsForLevelID(levelID) : 2;
}

// Listeners are told before the object is destroyed, so the pointer they receive is still usable
// during the event; it is null when no level was loaded. The ID ends as -1, so a caller that needs
// the old number must copy it before calling this.
void LevelController::UnloadCurrentLevel() {
    // A level unloaded within its first quarter second is never announced: two loads in a row (a
    // new game started on level select, then that level's load) announce the second level once.
    if (playingLevel)
        StopSequence(playingLevel);
    playingLevel = 0;
    onLevelUnloaded.Raise(CurrentLevel);
    if (CurrentLevelObject)
        GetScene().Destroy(CurrentLevelObject);
    CurrentLevelObject = nullptr;
    CurrentLevel = nullptr;
    currentLevelID = -1;
}

// Only deactivates the level: the pointers and the ID stay set, and the biome check below depends
// on them. In a wormhole biome the wormhole is removed too, and terrain and sun are brought back.
void LevelController::HideCurrentLevel() {
    if (CurrentLevelObject)
        CurrentLevelObject->SetActive(false);
    if (!IsCurrentBiomeWormhole())
        return;
    if (WormholeController* wormholes = WormholeController::Instance)
        wormholes->UnloadCurrentWormhole();
    ShowTerrain();
    ShowSun();
}

bool LevelController::IsCurrentBiomeWormhole() {
    // The terrain knows the level's biome; a scene without it reads the table, once.
    if (TerrainController* terrain = TerrainController::Instance)
        if (const LevelBiomeConfig* biome = terrain->GetCurrentLevelBiomeConfig())
            return biome->IsWormhole();
    if (!biomeTableTried) {
        // Set before loading, so a failed load is neither repeated nor logged again on the next
        // call.
        biomeTableTried = true;
        auto table = LoadLevelBiomeTable();
        if (table)
            biomeTable = std::move(*table);
        else
            Log::Error("A hidden level leaves any wormhole in place: " + table.Error());
    }
    const int32_t levelID = CurrentLevel ? CurrentLevel->ID : currentLevelID;
    const LevelBiomeConfig* biome = biomeTable ? biomeTable->GetLevelBiomeConfigForLevelID(levelID) : nullptr;
    return biome && biome->IsWormhole();
}

// Level 1 stops at the intro panel unless forced; other levels go straight to the offer step,
// which calls CreateLevel when it is done. The lambda copies levelID because it may run after this
// sequence has ended.
Sequence LevelController::LoadLevel(int32_t levelID, bool forceNoGameIntro) {
    if (TerrainController::Instance)
        TerrainController::Instance->ShowTerrain();
    if (levelID != 1 || forceNoGameIntro)
        ShowRandomUpsellPanel(levelID, [this, levelID] { CreateLevel(levelID); });
    else
        OpenGameIntroPanel();
    // This co_await also makes the function a coroutine, which it must be to return a Sequence
    // without a return statement.
    co_await NextFrame();
}

void LevelController::ShowRandomUpsellPanel(int32_t levelID, std::function<void()> continuation) {
    // A scene without the screens has no offer to wait for.
    if (ShowRandomUpsellPanelAction)
        ShowRandomUpsellPanelAction(levelID, std::move(continuation));
    else
        continuation();
}

void LevelController::OpenGameIntroPanel() {
    // A scene without the screens has no intro to wait for: its button counts as pressed.
    if (OpenGameIntroPanelAction)
        OpenGameIntroPanelAction();
    else
        GameIntroButtonAction();
}

void LevelController::CreateLevel(int32_t levelID) {
    // Recorded before instantiation, so the requested number is kept even when the template turns
    // out to be unusable.
    currentLevelID = levelID;
    CurrentLevelObject = GetScene().Instantiate(LevelTemplate);
    CurrentLevel = CurrentLevelObject ? CurrentLevelObject->GetComponent<Level>() : nullptr;
    if (!CurrentLevel) {
        Log::Error("The level template has no Level component");
        return;
    }
    CurrentLevel->ID = levelID;
    CurrentLevel->LevelCamera = LevelCamera;
    CurrentLevel->LevelConfig = levelConfigs ? levelConfigs->GetLevelConfigForLevelID(levelID) : nullptr;
    CurrentLevel->ChaserAIConfig = chaserAIConfigs ? chaserAIConfigs->GetChaserAIConfigForLevelID(levelID) : nullptr;
    // A missing row is logged, but the level is still started with a null LevelConfig.
    if (!CurrentLevel->LevelConfig)
        Log::Error("Level " + std::to_string(levelID) + " has no row in the level table");
    // The handle is kept so that unloading can stop the sequence before it announces a level that
    // is gone.
    playingLevel = StartSequence(PlayCurrentLevel());
}

// Play starts first; the number panel and onLevelLoaded follow together after the delay. The panel
// is activated before the event is raised.
Sequence LevelController::PlayCurrentLevel() {
    if (GameManager::Instance)
        GameManager::Instance->Play();
    co_await Wait(LevelLoadedDelay);
    if (LevelNumberPanel)
        LevelNumberPanel->SetActive(true);
    onLevelLoaded.Raise(CurrentLevel);
}

void LevelController::GameIntroButtonAction() {
    if (CloseGameIntroPanelAction)
        CloseGameIntroPanelAction();
    // Passing true skips the intro check; with false, level 1 would open the intro again instead
    // of being created.
    StartSequence(LoadLevel(1, true));
}

void LevelController::OnStartNewGame(int32_t levelID) {
    UnloadCurrentLevel();
    StartSequence(LoadLevel(levelID, false));
}

void LevelController::OnResumeSavedGame() {
    // Resume is offered only for a saved level after the first; without one, the game begins.
    SavedGameController* saved = SavedGameController::Instance;
    int32_t levelID = saved && saved->CurrentLevelID > 0 ? saved->CurrentLevelID : 1;
    StartSequence(LoadLevel(levelID, false));
}

void LevelController::LoadLevelWithLevelID(int32_t levelID) {
    UnloadCurrentLevel();
    StartSequence(LoadLevel(levelID, false));
}

void LevelController::LoadNextLevel() {
    // Copied first because unloading resets the ID to -1. With 100 rows, level 99 leads on to
    // level 100, while after level 100 the test is 100 >= 101 and the level is only unloaded.
    int32_t current = currentLevelID;
    UnloadCurrentLevel();
    if (NumLevelRows() >= static_cast<size_t>(current) + 1)
        StartSequence(LoadLevel(current + 1, false));
}

void LevelController::ReloadCurrentLevel() {
    int32_t current = currentLevelID;
    UnloadCurrentLevel();
    // Repeating level 1 sets the force flag, so the player does not see the intro again; for other
    // levels the flag makes no difference.
    StartSequence(LoadLevel(current, current == 1));
    onLevelReloaded.Raise(CurrentLevel);
}

// The reverse of the test in LoadNextLevel: the game is won when no row follows. With 100 rows,
// success on level 100 gives 100 < 101 and wins, while level 99 gives 100 < 100 and does not.
void LevelController::OnLevelSuccess(Level*) {
    if (NumLevelRows() < static_cast<size_t>(currentLevelID) + 1 && EndGameController::Instance)
        EndGameController::Instance->GameWon();
}

// A failure reported while the game is paused does not end it. Without a GameManager the event is
// raised regardless.
void LevelController::OnLevelFailed(Level*, LevelFailureReason) {
    if (GameManager::Instance && GameManager::Instance->IsPaused())
        return;
    onGameOver.Raise(CurrentLevel);
}

void LevelController::ShowTerrain() {
    if (TerrainController* terrain = TerrainController::Instance)
        terrain->ShowTerrain();
}

void LevelController::ShowSun() {
    if (SunController* sun = SunController::Instance)
        sun->ShowSun();
}

} // namespace quill
