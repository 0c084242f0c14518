/*
 * Picks a random spot along an open line of points for a spark emitter.
 */
#include "game/world/ShapePoints.h"

#include "game/world/RandomElectricEmitter.h"

namespace quill::ShapeSegment {

bool RandomPointOn(RandomElectricEmitter& emitter, std::span<const Vector3> points, Vector3& point,
                   Vector3& direction) {
    const int32_t count = static_cast<int32_t>(points.size());
    if (count < 2)
        return false;
    // With five points a runs from 0 to 3, keeping a + 1 inside the list.
    const int32_t a = emitter.RangeInt(0, count - 1);
    const float s = emitter.RangeFloat(0.1f, 0.9f);
    direction = points[a + 1] - points[a];
    point = points[a] + direction * s;
    return true;
}

} // namespace quill::ShapeSegment
