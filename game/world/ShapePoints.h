// ShapePoints: where an emitter reads the outline it crawls along. The shape renderer sits in a
// folder above the world, so the scene hands the emitter a function that returns the renderer's
// point list (empty when the renderer is gone). The points are in the renderer's own space, and
// an emitter places its burst in its parent's space: the scene gives the emitter a parent placed
// as the renderer's object, so the sparks stay on a shape that moves.
#pragma once

#include "engine/math/Math.h"

#include <functional>
#include <span>

namespace quill {

class RandomElectricEmitter;

using ShapePoints = std::function<std::span<const Vector3>()>;

namespace ShapeSegment {
/// Draws a segment index in [0, n − 2] and then a share in [0.1, 0.9] with `emitter`'s draws;
/// gives the point that far along that segment and the segment's direction. False (and
/// nothing drawn) with fewer than two points.
bool RandomPointOn(RandomElectricEmitter& emitter, std::span<const Vector3> points, Vector3& point, Vector3& direction);
} // namespace ShapeSegment

} // namespace quill
