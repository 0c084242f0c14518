/*
 * Moves a particle object up a climb one step per frame, with t as the progress from 0 to 1.
 * Execute resets the climb and has to run first, since it alone looks up the particle system that
 * Update fades. Stop freezes the climb and hides the object.
 */
#include "game/world/TeslaCoilSunEffect.h"

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/render/ParticleSystem.h"
#include "game/persistence/AccessibilitySettings.h"

namespace quill {

void TeslaCoilSunEffect::Execute() {
    canMove = true;
    currentSpeed = Speed;
    currentHeight = StartHeight;
    t = 0.0f;
    alpha = 1.0f;
    if (!CoilParticleSystem)
        return;
    mainModule = CoilParticleSystem->GetComponent<ParticleSystem>();
    CoilParticleSystem->SetActive(true);
    PlaceCoil();
}

void TeslaCoilSunEffect::Stop() {
    canMove = false;
    if (CoilParticleSystem)
        CoilParticleSystem->SetActive(false);
}

void TeslaCoilSunEffect::Update() {
    if (!canMove)
        return;
    // Reduce motion: the coil climbs a shorter way in the same time.
    const float endHeight = Math::LerpUnclamped(StartHeight, EndHeight, AccessibilitySettings::MotionAmplitude());
    currentHeight = Math::Lerp(StartHeight, endHeight, t);
    alpha = Math::Lerp(0.5f, 0.0f, t);
    if (mainModule)
        mainModule->startColor = Color(1.0f, 1.0f, 1.0f, alpha);
    // With a speed of 0.25 the fifth update has t = 1 and restarts the climb: the coil is placed
    // at StartHeight in that same frame, and the step added below already uses the raised speed.
    if (currentHeight >= endHeight) {
        currentHeight = StartHeight;
        t = 0.0f;
        alpha = 1.0f;
        currentSpeed += Acceleration;
    }
    PlaceCoil();
    t += currentSpeed;
}

void TeslaCoilSunEffect::PlaceCoil() {
    if (!CoilParticleSystem)
        return;
    Vector3 position = CoilParticleSystem->GetTransform().LocalPosition();
    position.y = currentHeight;
    CoilParticleSystem->GetTransform().SetLocalPosition(position);
}

} // namespace quill
