// TriangleTubeWormhole: the scaling wormhole of a polygonal tube that grows around the view.
#pragma once

#include "game/world/ScalingWormhole.h"

namespace quill {

class TriangleTubeWormhole : public ScalingWormhole {
public:
    /// The scaled object; set in the scene.
    GameObject* TriangleTube = nullptr;

protected:
    GameObject* ScaledObject() const override { return TriangleTube; }
};

} // namespace quill
