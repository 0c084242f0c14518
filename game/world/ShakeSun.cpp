#include "game/world/ShakeSun.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace quill {

void ShakeSun::Update() {
    if (!canShake)
        return;
    // x is set, not offset: the swing is about the world's centre line.
    Vector3 position = GetTransform().Position();
    position.x = std::sin(Time::time() * Speed) * Amount;
    GetTransform().SetPosition(position);
}

} // namespace quill
