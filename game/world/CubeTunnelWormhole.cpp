/*
 * Fills in the base class's entry and exit hooks: entry plays whichever particle systems are set,
 * exit just writes a log line.
 */
#include "game/world/CubeTunnelWormhole.h"

#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"

namespace quill {

namespace {

void PlayIfSet(ParticleSystem* system) {
    if (system)
        system->Play();
}

} // namespace

void CubeTunnelWormhole::StartParticleSystems() {
    PlayIfSet(CubeTunnelParticleSystem);
    PlayIfSet(StarfieldParticleSystem);
}

void CubeTunnelWormhole::OnExitMotionStarted() { Log::Info("ExitWormhole"); }

} // namespace quill
