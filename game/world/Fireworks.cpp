/*
 * Compares the live particle count with the last frame's and plays at most one sound a frame.
 */
#include "game/world/Fireworks.h"

#include "engine/render/ParticleSystem.h"
#include "game/audio/SFXController.h"

namespace quill {

void Fireworks::Update() {
    if (!FireworksParticleSystem)
        return;
    const auto count = static_cast<int32_t>(FireworksParticleSystem->Particles().size());
    // Only the net change is seen: if 60 particles are born while 60 die in one frame, the counts
    // match and nothing plays.
    if (count < numParticles)
        PlayFireworksBurst();
    else if (count > numParticles)
        PlayFireworksRocket();
    numParticles = count;
}

void Fireworks::PlayFireworksBurst() {
    if (SFXController* sounds = SFXController::Instance)
        sounds->PlayFireworksBurst();
}

void Fireworks::PlayFireworksRocket() {
    if (SFXController* sounds = SFXController::Instance)
        sounds->PlayFireworksRocket();
}

} // namespace quill
