#include "game/world/Fireworks.h"

#include "engine/render/ParticleSystem.h"

namespace quill {

void Fireworks::Update() {
    if (!FireworksParticleSystem)
        return;
    const auto count = static_cast<int32_t>(FireworksParticleSystem->Particles().size());
    if (count < numParticles)
        PlayFireworksBurst();
    else if (count > numParticles)
        PlayFireworksRocket();
    numParticles = count;
}

} // namespace quill
