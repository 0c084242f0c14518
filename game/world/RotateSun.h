// RotateSun: a sun effect that spins the sun about its own up axis ever faster, then puts it back.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <cstdint>

namespace quill {

class RotateSun : public Component {
public:
    enum class DirectionEnum : int32_t { Left = 0, Right = 1 };

    /// Degrees per second at the start; each frame adds Acceleration (not scaled by time).
    float Speed = 0.1f;
    float Acceleration = 3.0f;
    bool canRotate = false;
    float currentSpeed = 0.0f;
    Quaternion originalRotation = Math::Identity();
    DirectionEnum Direction = DirectionEnum::Left;

    void Execute();
    /// Stops and turns the sun back to where it was when the effect began.
    void Stop();
    /// −1 for Right, +1 for Left.
    float GetDirectionMultiplier() const { return Direction == DirectionEnum::Right ? -1.0f : 1.0f; }

protected:
    void Update() override;
};

} // namespace quill
