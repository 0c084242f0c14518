// World and effects: the scrolling texture of a wormhole's tunnel. WormholeTerrain moves its
// renderer's "TerrainOffset" backwards by Speed every frame while the game is played.
#pragma once

#include "engine/core/Component.h"

namespace quill {

class Material;

class WormholeTerrain : public Component {
public:
    /// Per-frame step of the offset (not scaled by frame time); set in the scene.
    float Speed = 0.0f;
    Material* material = nullptr;
    float currentOffset = 0.0f;

protected:
    void Start() override;
    void Update() override;
};

} // namespace quill
