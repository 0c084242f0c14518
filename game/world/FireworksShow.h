// FireworksShow: launches the fireworks while its object is switched on: every Interval seconds
// one burst of Count particles in a fresh colour at a random spot of the Area. It draws from its
// own generator, so a win leaves the game's shared random sequence as it was.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <cstdint>

namespace quill {

class ParticleSystem;

class FireworksShow : public Component {
public:
    // Scene values.
    /// The system the bursts are emitted from (the one Fireworks listens to).
    ParticleSystem* Rockets = nullptr;
    float Interval = 0.5f;
    int32_t Count = 60;
    /// Bursts are centred in this box around the object (half sizes).
    Vector3 Area{1.0f, 1.0f, 0.0f};
    /// Glow strength of the burst colours (above 1 blooms).
    float Brightness = 3.0f;

protected:
    void OnEnable() override;
    void Update() override;

private:
    float NextValue();
    float untilNextBurst = 0.0f;
    uint32_t state = 0x9E3779B9u;
};

} // namespace quill
