#include "game/world/ShakeSun.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/persistence/AccessibilitySettings.h"

#include <cmath>

namespace quill {

void ShakeSun::Update() {
    // Reduce motion: the sun stays where it is, for the same time.
    if (!canShake || AccessibilitySettings::ShakeAmplitude() == 0.0f)
        return;
    // x is set, not offset: the swing is about the world's centre line.
    Vector3 position = GetTransform().Position();
    position.x = std::sin(Time::time() * Speed) * Amount;
    GetTransform().SetPosition(position);
}

} // namespace quill
