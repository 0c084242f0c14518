// World and effects: a flat grid mesh for the ground, water and sky planes. MeshPlane fills its
// object's mesh filter before the first frame with meshWidth × meshHeight cells of unit size in
// the x-y plane, texture coordinates running 0 to 1 across it.
#pragma once

#include "engine/core/Component.h"
#include "engine/geometry/Mesh.h"

#include <memory>

namespace quill {

class MeshFilter;

class MeshPlane : public Component {
public:
    int meshWidth = 32;
    int meshHeight = 32;
    MeshFilter* meshFilter = nullptr;

    /// The grid of `width` × `height` cells (at least one each).
    static std::shared_ptr<Mesh> BuildGrid(int width, int height);

protected:
    void Start() override;
};

} // namespace quill
