#include "game/world/RandomTerrainParticles.h"

#include "engine/core/Transform.h"

namespace quill {

bool RandomTerrainParticles::PlaceBurst() {
    if (gridLines.empty())
        return false;
    Transform& transform = GetTransform();
    Vector3 position = transform.LocalPosition();
    position.x = gridLines[static_cast<size_t>(RangeInt(0, static_cast<int32_t>(gridLines.size())))];
    // One value, or a reversed pair, still gives a range.
    position.y = distanceRange.empty() ? 0.0f : RangeFloat(distanceRange.front(), distanceRange.back());
    transform.SetLocalPosition(position);
    return true;
}

} // namespace quill
