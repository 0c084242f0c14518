// ShakeSun: a sun effect that swings the sun from side to side about world x = 0.
#pragma once

#include "engine/core/Component.h"

namespace quill {

class ShakeSun : public Component {
public:
    /// Angular rate of the swing (radians of the sine per second of game time).
    float Speed = 50.0f;
    /// Amplitude of the swing in world units.
    float Amount = 7.0f;
    bool canShake = false;

    void Execute() { canShake = true; }
    /// Stops the swing and leaves the sun where the last frame put it.
    void Stop() { canShake = false; }

protected:
    void Update() override;
};

} // namespace quill
