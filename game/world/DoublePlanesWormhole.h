// DoublePlanesWormhole: the scaling wormhole of a pair of glowing planes that open above and below the view.
#pragma once

#include "game/world/ScalingWormhole.h"

namespace quill {

class DoublePlanesWormhole : public ScalingWormhole {
public:
    /// The scaled object; set in the scene.
    GameObject* Planes = nullptr;

protected:
    GameObject* ScaledObject() const override { return Planes; }
};

} // namespace quill
