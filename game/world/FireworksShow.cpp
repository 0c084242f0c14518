/*
 * Counts a timer down by frame time and, when it runs out, moves the particle system, recolours it
 * and emits one burst.
 */
#include "game/world/FireworksShow.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace quill {

// Zero lets the first Update after switching on burst at once.
void FireworksShow::OnEnable() { untilNextBurst = 0.0f; }

void FireworksShow::Update() {
    if (!Rockets)
        return;
    untilNextBurst -= Time::deltaTime();
    if (untilNextBurst > 0.0f)
        return;
    // The timer is set anew, not topped up, so one long frame gives one burst rather than several.
    untilNextBurst = Interval;
    const Vector3 centre = GetTransform().Position();
    const Vector3 offset{(NextValue() * 2.0f - 1.0f) * Area.x, (NextValue() * 2.0f - 1.0f) * Area.y,
                         (NextValue() * 2.0f - 1.0f) * Area.z};
    Rockets->GetTransform().SetPosition(centre + offset);
    Rockets->startColor = Math::HSVToRGB(NextValue(), 0.8f, Brightness, true);
    Rockets->Emit(Count);
}

float FireworksShow::NextValue() {
    // Xorshift32: enough for where and in which colour a rocket bursts.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

} // namespace quill
