// CubeTunnelWormhole: the moving wormhole of the unknown family, a tunnel of cubes with a starfield.
#pragma once

#include "game/world/MovingWormhole.h"

namespace quill {

class ParticleSystem;

class CubeTunnelWormhole : public MovingWormhole {
public:
    // Started when the entry motion begins; set in the scene.
    ParticleSystem* CubeTunnelParticleSystem = nullptr;
    ParticleSystem* StarfieldParticleSystem = nullptr;

protected:
    void StartParticleSystems() override;
    void OnExitMotionStarted() override;
};

} // namespace quill
