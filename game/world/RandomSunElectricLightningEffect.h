// RandomSunElectricLightningEffect: lightning that flickers over the sun, at random vertices of the sun's mesh, while
// CanRun is set.
#pragma once

#include "game/world/RandomElectricEmitter.h"

namespace quill {

class MeshFilter;

class RandomSunElectricLightningEffect : public RandomElectricEmitter {
public:
    // Scene values.
    /// The sun's mesh filter; its vertices are taken as world positions as they stand.
    quill::MeshFilter* MeshFilter = nullptr;
    bool CanRun = false;

protected:
    bool MayRun() const override { return CanRun; }
    bool PlaceBurst() override;
};

} // namespace quill
