// RotateSunGradient: a sun effect that turns the sun's colour gradient ("Rotation" of the sun
// material) ever faster, back and forth over 0..360 degrees, then restores it.
#pragma once

#include "engine/core/Component.h"

namespace quill {

class Material;

class RotateSunGradient : public Component {
public:
    float Speed = 0.1f;
    float Acceleration = 3.0f;
    bool canRotate = false;
    float currentGradientRotation = 0.0f;
    float currentSpeed = 0.0f;
    /// The sun renderer's own material, taken at Execute; the panels draw with it too.
    Material* sunMaterial = nullptr;
    float tmpValue = 0.0f;
    float t = 0.0f;

    void Execute();
    void Stop();

protected:
    void Update() override;
};

} // namespace quill
