// RandomElectricLightningEffect: lightning that strikes along a drawn shape, turned along the segment it strikes, while
// the game is in play.
#pragma once

#include "engine/core/Event.h"
#include "game/world/RandomElectricEmitter.h"
#include "game/world/ShapePoints.h"

namespace quill {

class RandomElectricLightningEffect : public RandomElectricEmitter {
public:
    /// Raised after every burst, with isEmitting (true); nothing in the game listens.
    static inline Event<bool> onEmitting{"onEmitting"};
    /// The points of the shape renderer it crawls along; set in the scene.
    ShapePoints ShapeRenderer;

protected:
    bool MayRun() const override { return IsPlaying(); }
    bool PlaceBurst() override;
    void OnBurst() override;
    bool ClearsMainTexture() const override { return true; }
};

} // namespace quill
