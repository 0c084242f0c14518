// Replays and the ghost run: what is kept of the player's runs and how their best comes back. A
// run is recorded as a replay (engine/input/InputRecordingFile.h) with the game's own sections:
// the run's identity (RunIdentity.h) and the pace of every level cleared in it (here). The last
// runs are kept in the data folder (ReplayLibrary.h); on a level cleared before, the ghost of the
// fastest kept clear traces each new shape at the pace its shape was traced then
// (GhostRunController.h), recorded as the run goes (GhostPaceRecorder.h). Depends on the levels,
// the tracing, the player's preferences and the engine's input recording.
//
// GhostPace: the pace of a cleared level. Times are milliseconds of play (the game running, not
// paused), counted from the shape's load: when the finger entered the outline on its last,
// successful pass, and when the trail reached each corner. A shape is known by its number in
// the level, its class (standard, boss, underling) and by how many shapes of that number and
// class the player had completed before it (a closed shape's filled successors share its
// number), so a later attempt finds the same shape whatever came between.
#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

struct ShapePace {
    int32_t shapeId = 0;
    int32_t shapeClass = 0;
    /// Completed shapes of this number and class in the attempt before this one.
    int32_t completion = 0;
    uint32_t enterMs = 0;
    /// Corner k + 1 of the outline reached at cornerMs[k]; never decreasing.
    std::vector<uint32_t> cornerMs;

    /// How many corners of the recorded outline the trail has passed `playMs` after the load,
    /// with the fraction of the one it heads for: 0 before the finger entered, cornerMs.size() at
    /// the end.
    float CornersAt(float playMs) const;
};

struct LevelPace {
    int32_t levelId = 0;
    int32_t difficulty = 0;
    /// Play from the level's load to its success.
    uint32_t clearMs = 0;
    /// The run's frame in which the level was loaded (a film of the level starts there).
    uint32_t loadFrame = 0;
    int32_t livesLost = 0;
    std::vector<ShapePace> shapes;

    /// The pace of that shape, or null.
    const ShapePace* Find(int32_t shapeId, int32_t shapeClass, int32_t completion) const;
};

namespace GhostPaceSection {

inline constexpr const char* Name = "levels";
inline constexpr size_t MaxLevels = 4096;
inline constexpr size_t MaxShapes = 4096;
inline constexpr size_t MaxCorners = 4096;

std::string Write(const std::vector<LevelPace>& levels);
/// The paces in `bytes`, or why they are not.
Result<std::vector<LevelPace>> Read(std::string_view bytes);

} // namespace GhostPaceSection

} // namespace quill
