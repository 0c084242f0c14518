// Level and LevelShape as handles, for the folders below game/levels. Events carry a level or a
// level shape to handlers in those folders, and a shape's edge, tracer and chaser point back to
// the shape that owns them, yet game/levels builds on those folders, so they cannot see the
// classes. To them a level or a level shape is a handle: they pass it on and compare it, and read
// it only through the functions here, which game/levels defines next to the classes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quill {

class Level;
class LevelShape;
class Waypoint;

/// "Level#7", "LevelShape#12": how event traces show a handle, the same whether or not the file
/// that raises the event sees the class.
std::string ToTraceText(const Level& level);
std::string ToTraceText(const LevelShape& levelShape);

namespace LevelHandle {
/// Level::ID, the level's number.
int32_t ID(const Level& level);
} // namespace LevelHandle

namespace LevelShapeHandle {
/// LevelShape::Waypoints: the markers in outline order; empty until the outline is drawn.
const std::vector<Waypoint*>& Waypoints(const LevelShape& levelShape);
/// LevelShape::GetStartWaypoint(): the Start marker, or null before the markers exist.
Waypoint* StartWaypoint(const LevelShape& levelShape);
/// LevelShape::HasStarted.
bool HasStarted(const LevelShape& levelShape);
/// The shape's world z: the plane in which the finger traces it.
float Depth(const LevelShape& levelShape);
} // namespace LevelShapeHandle

} // namespace quill
