/*
 * Plays the wormhole's particle system when the entry motion asks for it; an unset one is skipped.
 */
#include "game/world/WormholeWormhole.h"

#include "engine/render/ParticleSystem.h"

namespace quill {

namespace {

void PlayIfSet(ParticleSystem* system) {
    if (system)
        system->Play();
}

} // namespace

void WormholeWormhole::StartParticleSystems() { PlayIfSet(particleSystem); }

} // namespace quill
