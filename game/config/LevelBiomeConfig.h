// One row of the biome table: a level's biome type and the terrain's material values for it
// (terrain, grid and haze colours, hills, mountains and the river). Colours are given in the
// table as hue in degrees, saturation and value in percent, and stored as RGBA that may exceed
// 1. A default-constructed row is all zero (colours included, type Grid): the terrain uses such
// rows as scratch records.
#pragma once

#include "engine/core/Result.h"
#include "engine/json/Json.h"
#include "engine/math/Math.h"

#include <cstdint>

namespace quill {

class LevelBiomeConfig {
public:
    /// Values 11 to 20 are the wormhole biomes. The names are also the localization keys of the
    /// biome titles, so they must not change.
    enum class LevelBiomeTypeEnum : int32_t {
        Grid = 0,
        Ocean = 1,
        Grassland = 2,
        Arctic = 3,
        Desert = 4,
        Volcanic = 5,
        Canyon = 6,
        Tropical = 7,
        Swamp = 8,
        Abyss = 9,
        Rainbow = 10,
        Wormhole = 11,
        Singularity = 12,
        Unknown = 13,
        Fissure = 14,
        Hyperspace = 15,
        SquareWormhole = 16,
        TriangleUnknown = 17,
        DiamondFissure = 18,
        RectangleFissure = 19,
        HexagonFissure = 20,
    };

    /// The level the row belongs to ("l"); -1 when the entry has no "l" (0 in a scratch row).
    int32_t id = 0;
    float terrainStrength = 0.0f;
    float terrainNoiseScale = 0.0f;
    Color terrainColor = Color::Clear();
    Color gridColor = Color::Clear();
    /// Alpha is always 0.1 in a parsed row.
    Color fogColor = Color::Clear();
    float mountainStrength = 0.0f;
    float mountainNoiseScale = 0.0f;
    float mountainGradientLocation1 = 0.0f;
    float mountainGradientLocation2 = 0.0f;
    float mountainGradientLocation3 = 0.0f;
    float mountainGradientLocation4 = 0.0f;
    float mountainGradientLocation5 = 0.0f;
    float mountainGradientLocation6 = 0.0f;
    float riverDepth = 0.0f;
    float riverWaterHeight = 0.0f;
    float riverWindingStrength = 0.0f;
    Color riverColor = Color::Clear();
    Color riverHighlightColor = Color::Clear();
    float riverLocation1 = 0.0f;
    float riverLocation2 = 0.0f;
    float riverLocation3 = 0.0f;
    float riverLocation4 = 0.0f;
    LevelBiomeTypeEnum LevelBiomeType = LevelBiomeTypeEnum::Grid;

    /// Builds a row from a main-table entry ("l", "b", "t" of 11 numbers, "m" of 8) and the
    /// river-table entry at the same position ("r" of 13). Fails with the fault (without table
    /// and row, which the table adds; river faults start with "river") on a malformed entry or a
    /// number out of its range: hues 0 to 360, saturations 0 to 100, values 0 to 1000 (percent),
    /// mountain and river positions and the water height 0 to 1.
    static Result<LevelBiomeConfig> Parse(JsonValue node, JsonValue riverNode);

    /// True for the wormhole biomes, types 11 to 20.
    bool IsWormhole() const;

    /// The integer value of "l" in `node`; -1 when it is absent (or not an integer).
    static int32_t GetId(JsonValue node);
};

/// The member name of `type` (its localization key); "?" for a value outside 0..20.
const char* ToString(LevelBiomeConfig::LevelBiomeTypeEnum type);

} // namespace quill
