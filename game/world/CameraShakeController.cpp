#include "game/world/CameraShakeController.h"

#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/render/ParticleSystem.h"
#include "game/frame/GameEvents.h"
#include "game/persistence/AccessibilitySettings.h"

namespace quill {

void CameraShakeController::OnEnable() { Listen(EdgeEvents::onShapeExit, &CameraShakeController::OnShapeExit); }

void CameraShakeController::OnShapeExit(LevelShape*) { StartSequence(ExplodeCamera(ShakeDuration, ShakeAmplitude)); }

Sequence CameraShakeController::ExplodeCamera(float shakeDuration, float shakeAmplitude) {
    CameraNoise* noise = VirtualCamera;
    if (!noise)
        co_return;
    // Reduce motion: the shake keeps its time (and the shared timer) but moves nothing.
    shakeAmplitude *= AccessibilitySettings::ShakeAmplitude();
    noise->amplitudeGain = shakeAmplitude;
    // A newer shake resets the shared timer; every running shake then counts it down and writes
    // the gain from its own amplitude and duration.
    shakeTimer = shakeDuration;
    while (shakeTimer > 0.0f) {
        shakeTimer -= Time::deltaTime();
        const float t = Math::Clamp01(1.0f - shakeTimer / shakeDuration);
        noise->amplitudeGain = shakeAmplitude + (0.0f - shakeAmplitude) * t;
        co_await NextFrame();
    }
    // The loop's last step leaves the gain at 0; a shake of no duration must end at rest too.
    noise->amplitudeGain = 0.0f;
}

} // namespace quill
