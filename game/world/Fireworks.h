// Fireworks: the sound of the fireworks that celebrate the won game. It watches the fireworks'
// particle count: a rise is a rocket going up, a fall a burst dying away.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace quill {

class ParticleSystem;

class Fireworks : public Component {
public:
    /// Set in the scene.
    ParticleSystem* FireworksParticleSystem = nullptr;
    /// The particle count seen last frame.
    int32_t numParticles = 0;

protected:
    void Update() override;

    // The sounds, through the effects controller (virtual so a test can hear them).
    virtual void PlayFireworksBurst();
    virtual void PlayFireworksRocket();
};

} // namespace quill
