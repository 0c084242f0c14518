// WormholeWormhole: the plain moving wormhole, a tunnel that flies in with one particle system.
#pragma once

#include "game/world/MovingWormhole.h"

namespace quill {

class ParticleSystem;

class WormholeWormhole : public MovingWormhole {
public:
    /// Started when the entry motion begins; set in the scene.
    ParticleSystem* particleSystem = nullptr;

protected:
    void StartParticleSystems() override;
};

} // namespace quill
