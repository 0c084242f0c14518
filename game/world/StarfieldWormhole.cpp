/*
 * Starts the tunnel's five particle systems together when the entry motion calls for them; a
 * system left unset in the scene is skipped.
 */
#include "game/world/StarfieldWormhole.h"

#include "engine/render/ParticleSystem.h"

namespace quill {

namespace {

void PlayIfSet(ParticleSystem* system) {
    if (system)
        system->Play();
}

} // namespace

void StarfieldWormhole::StartParticleSystems() {
    PlayIfSet(StarfieldParticleSystem);
    PlayIfSet(TopRightBarsParticleSystem);
    PlayIfSet(BottomRightBarsParticleSystem);
    PlayIfSet(TopLeftBarsParticleSystem);
    PlayIfSet(BottomLeftBarsParticleSystem);
}

} // namespace quill
