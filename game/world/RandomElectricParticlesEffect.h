// RandomElectricParticlesEffect: sparks that crackle along a drawn shape, while the game is in play.
#pragma once

#include "engine/core/Event.h"
#include "game/world/RandomElectricEmitter.h"
#include "game/world/ShapePoints.h"

namespace quill {

class RandomElectricParticlesEffect : public RandomElectricEmitter {
public:
    /// The points of the shape renderer it crawls along; set in the scene.
    ShapePoints ShapeRenderer;

protected:
    bool MayRun() const override { return IsPlaying(); }
    bool PlaceBurst() override;
    bool ClearsMainTexture() const override { return true; }
};

} // namespace quill
