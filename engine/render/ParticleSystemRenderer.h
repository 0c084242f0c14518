// ParticleSystemRenderer: draws the particles of the ParticleSystem on its own object as
// camera-facing glowing sprites, added onto what lies behind them. Its material tints them
// ("MainColor"; without a material or that colour they are untinted, never hidden) and may give
// them a sprite ("MainTexture"; none draws a soft round spot). A particle fades out over its
// lifetime.
#pragma once

#include "engine/render/Renderer.h"

namespace quill {

class ParticleSystem;

class ParticleSystemRenderer : public Renderer {
public:
    /// The particle system on the same object, or null.
    const ParticleSystem* System() const;
};

} // namespace quill
