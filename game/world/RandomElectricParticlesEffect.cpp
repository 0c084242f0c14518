/*
 * Places each burst at a random point of the shape, leaving the emitter's rotation alone; without
 * a point the burst is skipped.
 */
#include "game/world/RandomElectricParticlesEffect.h"

#include "engine/core/Transform.h"

namespace quill {

bool RandomElectricParticlesEffect::PlaceBurst() {
    Vector3 point;
    Vector3 direction;
    if (!ShapeRenderer || !ShapeSegment::RandomPointOn(*this, ShapeRenderer(), point, direction))
        return false;
    GetTransform().SetLocalPosition(point);
    return true;
}

} // namespace quill
