#include "game/world/RandomElectricLightningEffect.h"

#include "engine/core/Transform.h"

namespace quill {

bool RandomElectricLightningEffect::PlaceBurst() {
    Vector3 point;
    Vector3 direction;
    if (!ShapeRenderer || !ShapeSegment::RandomPointOn(*this, ShapeRenderer(), point, direction))
        return false;
    GetTransform().SetLocalPosition(point);
    // Look along the segment with the forward axis as up.
    GetTransform().SetLocalRotation(Math::LookRotation(direction, Vector3(0.0f, 0.0f, 1.0f)));
    return true;
}

void RandomElectricLightningEffect::OnBurst() { onEmitting.Raise(isEmitting); }
} // namespace quill
