// RandomSunElectricLightningEffect: lightning that flickers over the sun, at random vertices of the sun's mesh, while
// CanRun is set.
#pragma once

#include "game/world/RandomElectricEmitter.h"

namespace quill {

class MeshFilter;

class RandomSunElectricLightningEffect : public RandomElectricEmitter {
public:
    // Scene values.
    /// The sun's mesh filter. A vertex is taken in the emitter's parent's space, so the scene
    /// makes the emitter a child of the sun: the burst then lands on the sun's surface wherever
    /// the sun stands and however it is scaled.
    quill::MeshFilter* MeshFilter = nullptr;
    bool CanRun = false;

protected:
    bool MayRun() const override { return CanRun; }
    bool PlaceBurst() override;
};

} // namespace quill
