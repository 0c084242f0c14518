/*
 * Moves the tunnel in and out by blending its position in Update, while sequences handle the
 * delays. Start runs the entry sequence, which sets canEnterWormhole after its wait; ExitWormhole
 * does the same with canExitWormhole. Each step ends its own motion once the object stands at the
 * end position.
 */
#include "game/world/MovingWormhole.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/persistence/AccessibilitySettings.h"

namespace quill {

void MovingWormhole::Start() { StartSequence(AnimateEnter()); }

Sequence MovingWormhole::AnimateEnter() {
    // Reduce motion: the tunnel flies in from nearer, in the same time.
    EnterStartPosition = AccessibilitySettings::CalmedStart(EnterStartPosition, EnterEndPosition);
    GetTransform().SetPosition(EnterStartPosition);
    // Runs beside this sequence, so the sound's delay and the motion's count from the same moment.
    StartSequence(PlayEnterSound());
    co_await Wait(EnterStartDelay);
    canEnterWormhole = true;
    StartParticleSystems();
}

Sequence MovingWormhole::PlayEnterSound() {
    co_await Wait(EnterSFXStartDelay);
    PlayWormHoleEnter();
}

Sequence MovingWormhole::ExitWormhole(std::function<void()> callback) {
    exitCallback = std::move(callback);
    StartSequence(PlayExitSound());
    co_await Wait(ExitStartDelay);
    // Read after the wait, so that the blend begins where the object then stands and does not
    // jump.
    ExitStartPosition = GetTransform().Position();
    canExitWormhole = true;
    OnExitMotionStarted();
    ShowTerrain();
    ShowSun();
}

Sequence MovingWormhole::PlayExitSound() {
    co_await Wait(ExitSFXStartDelay);
    PlayWormHoleExit();
}

void MovingWormhole::Update() {
    StepEnter();
    StepExit();
}

void MovingWormhole::StepEnter() {
    if (!canEnterWormhole)
        return;
    Transform& transform = GetTransform();
    // Tested before moving, so the ground and the sun are hidden in the Update after the one that
    // brings the tunnel to its end.
    if (transform.Position() == EnterEndPosition) {
        canEnterWormhole = false;
        HideTerrain();
        HideSun();
        return;
    }
    // The blend is used before it advances, so the first step shows the start position. An
    // EnterSpeed of 0.5 takes about two seconds.
    transform.SetPosition(Math::Lerp(EnterStartPosition, EnterEndPosition, Math::Clamp01(enterWormholeT)));
    enterWormholeT += Time::deltaTime() * EnterSpeed;
}

void MovingWormhole::StepExit() {
    if (!canExitWormhole)
        return;
    Transform& transform = GetTransform();
    if (transform.Position() == ExitEndPosition) {
        // Cleared before the callback, so that one exit reports its arrival once.
        canExitWormhole = false;
        // The callback destroys this object; take it first.
        if (std::function<void()> callback = exitCallback)
            callback();
        return;
    }
    transform.SetPosition(Math::Lerp(ExitStartPosition, ExitEndPosition, Math::Clamp01(exitWormholeT)));
    exitWormholeT += Time::deltaTime() * ExitSpeed;
}

} // namespace quill
