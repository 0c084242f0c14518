// RandomTerrainParticles: sparks that run along the ground's grid lines while the game is in
// play, each burst on a random line at a random distance.
#pragma once

#include "game/world/RandomElectricEmitter.h"

#include <vector>

namespace quill {

class RandomTerrainParticles : public RandomElectricEmitter {
public:
    // Scene values.
    /// Local x positions of the grid lines.
    std::vector<float> gridLines;
    /// Minimum and maximum local y of a burst; y is 0 when empty.
    std::vector<float> distanceRange;

protected:
    bool MayRun() const override { return IsPlaying(); }
    bool PlaceBurst() override;
};

} // namespace quill
