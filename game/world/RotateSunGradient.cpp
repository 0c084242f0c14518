/*
 * Turns the sun's gradient by writing an angle to the material each frame. Execute stores the
 * current angle as the base, Update sweeps away from it, and Stop writes it back.
 */
#include "game/world/RotateSunGradient.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/render/Renderer.h"
#include "game/persistence/AccessibilitySettings.h"

namespace quill {

namespace {
constexpr const char* RotationProperty = "Rotation";
}

void RotateSunGradient::Execute() {
    auto* renderer = GetGameObject().GetComponent<MeshRenderer>();
    sunMaterial = renderer ? renderer->GetMaterial() : nullptr;
    currentGradientRotation = sunMaterial ? sunMaterial->GetFloat(RotationProperty) : 0.0f;
    canRotate = true;
    t = 0.0f;
    currentSpeed = Speed;
}

void RotateSunGradient::Stop() {
    canRotate = false;
    if (sunMaterial)
        sunMaterial->SetFloat(RotationProperty, currentGradientRotation);
    t = 0.0f;
}

void RotateSunGradient::Update() {
    if (!canRotate)
        return;
    // The angle is worked out from the stored base each frame, so the base stays intact for Stop.
    // PingPong folds the sum: 400 comes out as 320.
    tmpValue =
        Math::PingPong(currentGradientRotation + currentSpeed * t * AccessibilitySettings::MotionAmplitude(), 360.0f);
    if (sunMaterial)
        sunMaterial->SetFloat(RotationProperty, tmpValue);
    currentSpeed += Acceleration;
    t += Time::deltaTime();
}

} // namespace quill
