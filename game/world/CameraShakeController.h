// World and effects: the camera. CameraShakeController shakes the view by driving the noise
// amplitude of the virtual camera: briefly when the finger leaves an outline, harder when a
// shape bursts, long and strong for the supernova. Depends on the engine's camera noise and the
// outline's edge events.
#pragma once

#include "engine/core/SingleInstance.h"

namespace quill {

class CameraNoise;
class LevelShape;

class CameraShakeController : public SingleInstance<CameraShakeController> {
public:
    /// The noise of the virtual camera that the shakes drive; set in the scene.
    CameraNoise* VirtualCamera = nullptr;
    /// The shake on leaving an outline.
    float ShakeDuration = 0.5f;
    float ShakeAmplitude = 2.0f;
    /// Seconds left of the running shake; every running shake counts this one timer down.
    float shakeTimer = 0.0f;

    /// A shake starting at `shakeAmplitude` and falling linearly to 0 over `shakeDuration`
    /// seconds. The caller starts it on its own component, so it stops when that object goes.
    Sequence ExplodeCamera(float shakeDuration, float shakeAmplitude);

protected:
    void OnEnable() override;

private:
    void OnShapeExit(LevelShape* levelShape);
};

} // namespace quill
