// One row of the level table: the level's shapes (standard, boss, boss underlings), the shape
// types its shapes draw from and how fast its shapes move toward the viewer.
#pragma once

#include "engine/core/Result.h"
#include "engine/json/Json.h"
#include "game/config/LevelShapeEnums.h"

#include <cstdint>
#include <vector>

namespace quill {

/// One shape of a level: the number of its outline points.
struct LevelShapeConfig {
    /// A shape is at least a line. At 64 corners (eight times the shipped largest) a standard
    /// outline's corners are about 0.15 units apart, the finger's reach, so more would no longer
    /// be separate steps of the trace; and every point costs scene objects in the outline, both
    /// trails and the burst.
    static constexpr int32_t MinPoints = 2;
    static constexpr int32_t MaxPoints = 64;

    int32_t Points = 0;

    bool operator==(const LevelShapeConfig&) const = default;
};

class LevelConfig {
public:
    /// Level number (from 1); -1 when the row has no "id".
    int32_t id = -1;
    std::vector<LevelShapeConfig> StandardShapes;
    /// The first boss round's boss.
    std::vector<LevelShapeConfig> BossShapes;
    /// The shapes that follow the boss in each boss round.
    std::vector<LevelShapeConfig> BossUnderlingShapes;
    /// An insertion-ordered set: no duplicates, in order of first appearance, never empty.
    std::vector<LevelShapeTypeEnum> AllowedShapeTypes{LevelShapeTypeEnum::Open};
    /// Depth units per frame toward the viewer; 0 or less keeps the shapes still.
    float MovementSpeed = 0.0f;

    /// Builds a row from one entry of the level table. Shape strings are "<points>,<count>",
    /// blanks around each integer allowed. Fails with the fault (without the table and row, which
    /// the table adds) on a malformed entry, a shape of points outside MinPoints to MaxPoints, a
    /// list of more than 1000 shapes or a row without standard shapes.
    static Result<LevelConfig> Parse(JsonValue row);

    /// The largest Points among StandardShapes; 0 when there are none.
    int32_t GetNumMaxPoints() const;
};

} // namespace quill
