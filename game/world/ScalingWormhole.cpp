/*
 * Grows an object around the view on entry and hides it on exit. Start runs AnimateEnter, which
 * sets the first scale, waits, and then raises canEnterWormhole; from there Update does the
 * growing frame by frame until the end scale is reached. Sounds run as separate sequences with
 * delays of their own.
 */
#include "game/world/ScalingWormhole.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/persistence/AccessibilitySettings.h"

namespace quill {

void ScalingWormhole::Start() { StartSequence(AnimateEnter()); }

Sequence ScalingWormhole::AnimateEnter() {
    // Reduce motion: the tube grows from nearer its full size, in the same time.
    EnterStartScale = AccessibilitySettings::CalmedStart(EnterStartScale, EnterEndScale);
    // Set before the wait, or the object would show at its scene size during EnterStartDelay.
    if (GameObject* scaled = ScaledObject())
        scaled->GetTransform().SetLocalScale(EnterStartScale);
    StartSequence(PlayEnterSound());
    co_await Wait(EnterStartDelay);
    canEnterWormhole = true;
    if (ShootingStarsParticleSystem)
        ShootingStarsParticleSystem->Play();
    HideTerrain();
    HideSun();
}

Sequence ScalingWormhole::PlayEnterSound() {
    co_await Wait(EnterSFXStartDelay);
    PlayWormHoleEnter();
}

Sequence ScalingWormhole::ExitWormhole(std::function<void()> callback) {
    exitCallback = std::move(callback);
    if (GameObject* scaled = ScaledObject())
        scaled->SetActive(false);
    ShowTerrain();
    ShowSun();
    StartSequence(PlayExitSound());
    co_await Wait(ExitStartDelay);
    if (ShootingStarsParticleSystem)
        ShootingStarsParticleSystem->Stop();
}

Sequence ScalingWormhole::PlayExitSound() {
    co_await Wait(ExitSFXStartDelay);
    PlayWormHoleExit();
}

void ScalingWormhole::Update() {
    GameObject* scaled = ScaledObject();
    if (!canEnterWormhole || !scaled)
        return;
    Transform& transform = scaled->GetTransform();
    // The growth ends one frame after the end scale is written. At EnterSpeed 2 the blend takes
    // half a second.
    if (transform.LocalScale() == EnterEndScale) {
        canEnterWormhole = false;
        return;
    }
    transform.SetLocalScale(Math::Lerp(EnterStartScale, EnterEndScale, Math::Clamp01(enterWormholeT)));
    enterWormholeT += Time::deltaTime() * EnterSpeed;
}

} // namespace quill
