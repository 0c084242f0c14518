/*
 * Picks the biome row for the loaded level, announces it through onBiomeChanged and scrolls the
 * ground, water and star grid. The table arrives with the game-state event; a level loaded before
 * then only has its ID recorded. In each frame in which CanMove holds, Update draws fresh offsets
 * from the accessors and writes them into the materials. The actions bound in OnEnable lead to the
 * same class's methods: two raise biomes without a level load, and two switch ground and horizon.
 */
#include "game/world/TerrainController.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/services/RemoteSettings.h"
#include "game/config/LevelBiomeTable.h"
#include "game/config/ShippedTables.h"
#include "game/config/TableSource.h"
#include "game/frame/GameEvents.h"
#include "game/frame/GameManager.h"
#include "game/world/SkyboxController.h"

namespace quill {

using BiomeType = LevelBiomeConfig::LevelBiomeTypeEnum;

std::string ToTraceText(const LevelBiomeConfig& config) {
    return "Biome(level " + std::to_string(config.id) + ", " + ToString(config.LevelBiomeType) + ")";
}

namespace {

Vector4 Offset(float value) { return {0.0f, value, 0.0f, 0.0f}; }

} // namespace

LevelBiomeConfig TerrainController::FallbackBiome() {
    // The shipped first level's look, so that a broken table still shows the familiar start.
    LevelBiomeConfig config;
    // Level 1 is what ResetTerrain asks for; other levels miss this row by ID and reach it through
    // the first-row fallback. Fields not set here, the biome type among them, keep their
    // LevelBiomeConfig defaults.
    config.id = 1;
    config.terrainStrength = 0.0f;
    config.terrainNoiseScale = 2.0f;
    config.terrainColor = Math::HSVToRGB(250.0f / 360.0f, 0.6f, 0.08f);
    config.gridColor = Math::HSVToRGB(300.0f / 360.0f, 0.9f, 2.0f);
    config.fogColor = Math::HSVToRGB(260.0f / 360.0f, 0.6f, 0.25f);
    config.fogColor.a = 0.1f;
    config.mountainStrength = 4.0f;
    config.mountainNoiseScale = 3.0f;
    config.mountainGradientLocation2 = 0.12f;
    config.mountainGradientLocation3 = 0.3f;
    config.mountainGradientLocation4 = 0.7f;
    config.mountainGradientLocation5 = 0.88f;
    config.mountainGradientLocation6 = 1.0f;
    config.riverColor = Math::HSVToRGB(200.0f / 360.0f, 0.8f, 0.6f);
    config.riverHighlightColor = Math::HSVToRGB(190.0f / 360.0f, 0.4f, 1.0f);
    config.riverLocation1 = 0.45f;
    config.riverLocation2 = 0.48f;
    config.riverLocation3 = 0.52f;
    config.riverLocation4 = 0.55f;
    return config;
}

void TerrainController::OnEnable() {
    ActionRegistry::Bind(this, "TerrainController.ResetTerrain", [this](std::optional<int32_t>) { ResetTerrain(); });
    ActionRegistry::Bind(this, "TerrainController.ChangeBiome", [this](std::optional<int32_t>) { ChangeBiome(); });
    ActionRegistry::Bind(this, "TerrainController.HideTerrain", [this](std::optional<int32_t>) { HideTerrain(); });
    ActionRegistry::Bind(this, "TerrainController.ShowTerrain", [this](std::optional<int32_t>) { ShowTerrain(); });
    Listen(GameManager::onGameStateReady, &TerrainController::OnGameStateReady);
    Listen(LevelControllerEvents::onLevelLoaded, &TerrainController::OnLevelLoaded);
    Listen(LevelControllerEvents::onLevelUnloaded, &TerrainController::OnLevelUnloaded);
}

void TerrainController::OnGameStateReady() {
    auto table = LoadLevelBiomeTable();
    if (table) {
        levelBiomeConfigs = std::move(*table);
        return;
    }
    Log::Error("Every level keeps the first biome: " + table.Error());
    levelBiomeConfigs = LevelBiomeConfigs{{FallbackBiome()}};
}

// Null comes back only without a table or with an empty one. The fallback points into
// levelBiomeConfigs, so the pointer must not be kept past the next OnGameStateReady, which
// replaces the table.
const LevelBiomeConfig* TerrainController::GetLevelBiomeConfigOrFirst(int32_t id) const {
    if (!levelBiomeConfigs || levelBiomeConfigs->Configs.empty())
        return nullptr;
    const LevelBiomeConfig* row = levelBiomeConfigs->GetLevelBiomeConfigForLevelID(id);
    return row ? row : &levelBiomeConfigs->Configs.front();
}

void TerrainController::OnLevelLoaded(Level* level) {
    if (!level)
        return;
    // Recorded before the table test, so that the level's ID is known even when no biome can be
    // raised.
    loadedLevelID = LevelHandle::ID(*level);
    if (!levelBiomeConfigs)
        return;
    // Asked directly first, not through the fallback, so that a missing row is logged before the
    // first one stands in.
    const LevelBiomeConfig* row = levelBiomeConfigs->GetLevelBiomeConfigForLevelID(loadedLevelID);
    if (!row) {
        // A remote level table may run past the biome table; such levels look like the first.
        Log::Error("Level " + std::to_string(loadedLevelID) + " has no biome row; it is played in the first biome");
        row = GetLevelBiomeConfigOrFirst(loadedLevelID);
    }
    if (!row)
        return;
    onBiomeChanged.Raise(*row);
    // Also settles the water for a wormhole row, for which TerrainBiomeListener returns before it
    // reaches its own water switch.
    if (WaterTerrain)
        WaterTerrain->SetActive(row->LevelBiomeType == BiomeType::Canyon);
}

// The -1 fails the test for a positive ID in GetCurrentLevelBiomeConfig, which then gives null
// between levels unless CurrentLevelIDQuery is set and answers otherwise.
void TerrainController::OnLevelUnloaded(Level*) { loadedLevelID = -1; }

int32_t TerrainController::CurrentLevelID() const {
    return CurrentLevelIDQuery ? CurrentLevelIDQuery() : loadedLevelID;
}

const LevelBiomeConfig* TerrainController::GetCurrentLevelBiomeConfig() const {
    const int32_t id = CurrentLevelID();
    return id > 0 ? GetLevelBiomeConfigOrFirst(id) : nullptr;
}

void TerrainController::HideTerrain() {
    if (Terrain)
        Terrain->SetActive(false);
    if (SkyboxController::Instance)
        SkyboxController::Instance->HideHorizon();
}

void TerrainController::ShowTerrain() {
    if (Terrain)
        Terrain->SetActive(true);
    if (SkyboxController::Instance)
        SkyboxController::Instance->ShowHorizon();
}

bool TerrainController::CanMove() const {
    // A pause, such as the one SunSupernova asks for, freezes the scrolling here; the offsets keep
    // their values and go on from there.
    return Terrain && GameManager::Instance && !GameManager::Instance->IsPaused();
}

// These accessors change what they return: each call adds a full step, not scaled by time. With a
// MovementSpeed of 0.01 and an offset of 0, the ground gets 0.01 and the water 0.02 in one frame,
// then 0.03 and 0.04 in the next. An extra call anywhere speeds up the scrolling.
float TerrainController::GetTerrainOffset() { return terrainOffset += MovementSpeed; }
float TerrainController::GetMountainOffset() { return mountainOffset += MovementSpeed; }
float TerrainController::GetGridLinesOffset() { return gridLinesOffset += GridLinesMovementSpeed; }
float TerrainController::GetGridCirclesOffset() { return gridCirclesOffset += GridCirclesMovementSpeed; }
float TerrainController::GetStarGridOffset() { return starGridOffset += StarGridMovementSpeed; }

Material* TerrainController::PlaneMaterial(GameObject* plane) {
    auto* renderer = plane ? plane->GetComponent<MeshRenderer>() : nullptr;
    return renderer ? renderer->GetMaterial() : nullptr;
}

void TerrainController::SetTerrainOffsets(GameObject* plane, float terrain, float mountain) {
    if (Material* material = PlaneMaterial(plane)) {
        material->SetVector("TerrainOffset", Offset(terrain));
        material->SetVector("TerrainMountainsOffset", Offset(mountain));
    }
}

void TerrainController::SetGridOffsets(GameObject* plane, float gridLines, float gridCircles) {
    if (Material* material = PlaneMaterial(plane)) {
        material->SetVector("GridOffset", Offset(gridLines));
        material->SetVector("CircleOffset", Offset(gridCircles));
    }
}

void TerrainController::SetStarGridOffset(float offset) {
    if (StarGridMaterial)
        StarGridMaterial->SetVector("StarGridOffset", Offset(offset));
}

void TerrainController::Update() {
    if (!CanMove())
        return;
    // The accessors are called a second time for the water plane, so its offsets run one step
    // ahead of the ground's and every offset grows twice per frame.
    SetTerrainOffsets(Terrain.Get(), GetTerrainOffset(), GetMountainOffset());
    // The arguments are evaluated even without a water plane, so the ground scrolls at the same
    // rate with or without one.
    SetTerrainOffsets(WaterTerrain.Get(), GetTerrainOffset(), GetMountainOffset());
    SetGridOffsets(Terrain.Get(), GetGridLinesOffset(), GetGridCirclesOffset());
    SetGridOffsets(WaterTerrain.Get(), GetGridLinesOffset(), GetGridCirclesOffset());
    SetStarGridOffset(GetStarGridOffset());
}

void TerrainController::ResetTerrain() {
    // Only the look goes back to level 1; the scroll offsets, loadedLevelID and levelID stay as
    // they are.
    if (const LevelBiomeConfig* row = GetLevelBiomeConfigOrFirst(1))
        onBiomeChanged.Raise(*row);
}

void TerrainController::ChangeBiome() {
    const size_t rows = levelBiomeConfigs ? levelBiomeConfigs->Configs.size() : 0;
    ++levelID;
    // Wraps past the last row: with three rows, 3 becomes 4 and then 1.
    if (static_cast<size_t>(levelID) > rows)
        levelID = 1;
    Log::Info("levelID: " + std::to_string(levelID));
    // No first-row fallback here: an ID without a row raises nothing, and the next call moves on.
    if (levelBiomeConfigs)
        if (const LevelBiomeConfig* row = levelBiomeConfigs->GetLevelBiomeConfigForLevelID(levelID))
            onBiomeChanged.Raise(*row);
}

} // namespace quill
