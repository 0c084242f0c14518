/*
 * Spins the object about the y axis at a growing speed from Execute until Stop, which restores the
 * saved rotation.
 */
#include "game/world/RotateSun.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/persistence/AccessibilitySettings.h"

namespace quill {

void RotateSun::Execute() {
    canRotate = true;
    currentSpeed = Speed;
    // Saved on each Execute, so calling it again in mid-spin would make Stop return to the turned
    // pose.
    originalRotation = GetTransform().Rotation();
}

void RotateSun::Stop() {
    canRotate = false;
    GetTransform().SetRotation(originalRotation);
}

void RotateSun::Update() {
    if (!canRotate)
        return;
    GetTransform().Rotate(Vector3(0.0f, 1.0f, 0.0f), Time::deltaTime() * currentSpeed * GetDirectionMultiplier() *
                                                         AccessibilitySettings::MotionAmplitude());
    currentSpeed += Acceleration;
}

} // namespace quill
