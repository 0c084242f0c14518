// World and effects: the ground below the sun. TerrainController owns the biome table, tells
// which row belongs to the current level, announces a level's biome (onBiomeChanged), shows and
// hides the ground with the sky's horizon, and scrolls the terrain, grid and star-grid offsets
// that make the still ground seem to fly past. Depends on the biome table, the game state and
// the level events; the current level's number comes from a query the scene sets.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SingleInstance.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "game/config/LevelBiomeConfigs.h"
#include "game/frame/LevelHandles.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quill {

class GameObject;

/// "Biome(level 3, Grassland)": how onBiomeChanged shows its row in event traces.
std::string ToTraceText(const LevelBiomeConfig& config);

class TerrainController : public SingleInstance<TerrainController> {
public:
    static inline Event<const LevelBiomeConfig&> onBiomeChanged{"onBiomeChanged"};

    // Set in the scene.
    /// The ground plane (a mesh renderer with the terrain material).
    Ref<GameObject> Terrain;
    /// The water plane of the canyon biome.
    Ref<GameObject> WaterTerrain;
    /// Per-frame growth of the terrain and mountain offsets (not scaled by frame time).
    float MovementSpeed = 0.0f;
    float GridLinesMovementSpeed = 0.0f;
    float GridCirclesMovementSpeed = 0.0f;
    float StarGridMovementSpeed = 0.0f;
    /// The sky's star-grid material.
    MaterialPtr StarGridMaterial;
    /// The number of the level in play, or -1 (the scene links it to the level controller; without
    /// it the number of the last loaded level is used).
    std::function<int32_t()> CurrentLevelIDQuery;

    /// Running offsets; never reset.
    float terrainOffset = 0.0f;
    float mountainOffset = 0.0f;
    float gridLinesOffset = 0.0f;
    float gridCirclesOffset = 0.0f;
    float starGridOffset = 0.0f;
    /// The biome table, from the ready state on.
    std::optional<LevelBiomeConfigs> levelBiomeConfigs;
    /// Cursor of the developer aid ChangeBiome.
    int32_t levelID = 1;

    /// Reads the biome table ("Level_Biomes", "Level_Biomes_River" over the shipped resources).
    /// A table that cannot be read logs one line and leaves a one-row table of the built-in first
    /// biome, so every level still has a look.
    void OnGameStateReady();
    /// Announces the level's biome (a level without a row logs one line and gets the first
    /// biome), then shows the water plane exactly for the canyon.
    void OnLevelLoaded(Level* level);
    /// The row of the level in play: the first row when that level has none, null with no table
    /// or no level.
    const LevelBiomeConfig* GetCurrentLevelBiomeConfig() const;
    /// The row that level `id` is played in: its own, else the table's first; null without a
    /// table.
    const LevelBiomeConfig* GetLevelBiomeConfigOrFirst(int32_t id) const;

    void HideTerrain();
    void ShowTerrain();
    bool CanMove() const;

    /// Each adds its speed to its offset and returns the new value.
    float GetTerrainOffset();
    float GetMountainOffset();
    float GetGridLinesOffset();
    float GetGridCirclesOffset();
    float GetStarGridOffset();
    void SetTerrainOffsets(GameObject* plane, float terrain, float mountain);
    void SetGridOffsets(GameObject* plane, float gridLines, float gridCircles);
    void SetStarGridOffset(float offset);

    // Developer aids, bound as "TerrainController.ResetTerrain" and "TerrainController.ChangeBiome".
    /// Announces level 1's biome.
    void ResetTerrain();
    /// Announces the next level's biome (after the last row, level 1's).
    void ChangeBiome();

    /// The look used when no table can be read: a dark violet ground with a bright grid.
    static LevelBiomeConfig FallbackBiome();

protected:
    void OnEnable() override;
    void Update() override;

private:
    static Material* PlaneMaterial(GameObject* plane);
    int32_t CurrentLevelID() const;
    void OnLevelUnloaded(Level* level);

    int32_t loadedLevelID = -1;
};

} // namespace quill
