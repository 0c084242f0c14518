// UiParticles: draws the ParticleSystem on its own object in the interface, as glowing round dots
// about the centre of the widget's rect. The system keeps its own units: a particle's offset from
// the system's object (where it was emitted) and its size are taken `unitsPerParticleUnit` times
// in layout units. Colours above 1 are brought into display range with their hue kept (interfaces
// do not bloom), and a particle fades out over its lifetime, as in the 3D scene.
#pragma once

#include "engine/ui/Graphic.h"

namespace quill {

class ParticleSystem;

class UiParticles : public Graphic {
public:
    UiParticles() { raycastTarget = false; }

    /// Layout units per unit of the particle system's positions, speeds and sizes.
    float unitsPerParticleUnit = 100.0f;
    /// The soft glow beyond each dot, as a share of the dot's size.
    float glowShare = 1.0f;

    /// The particle system on the same object, or null.
    const ParticleSystem* System() const;
    void Emit(UiDrawList& list, const UiDrawContext& context, RectTransform& rect) override;
};

} // namespace quill
