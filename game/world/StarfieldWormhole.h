// StarfieldWormhole: the hyperspace tunnel, a moving wormhole with a starfield and four bands of
// bars streaming from the corners.
#pragma once

#include "game/world/MovingWormhole.h"

namespace quill {

class ParticleSystem;

class StarfieldWormhole : public MovingWormhole {
public:
    // Started when the entry motion begins; set in the scene.
    ParticleSystem* StarfieldParticleSystem = nullptr;
    ParticleSystem* TopRightBarsParticleSystem = nullptr;
    ParticleSystem* BottomRightBarsParticleSystem = nullptr;
    ParticleSystem* TopLeftBarsParticleSystem = nullptr;
    ParticleSystem* BottomLeftBarsParticleSystem = nullptr;

protected:
    void StartParticleSystems() override;
};

} // namespace quill
