// SunMeshVertex: the spot of a sun emitter's burst, a random vertex of the sun's mesh.
#pragma once

#include "engine/math/Math.h"

namespace quill {

class MeshFilter;
class RandomElectricEmitter;

namespace SunMeshVertex {
/// Draws a vertex index in [0, vertex count) with `emitter`'s draws and gives that
/// vertex's coordinates as they are in the mesh (the mesh's own space). False (nothing drawn)
/// without a mesh or vertices.
bool Random(RandomElectricEmitter& emitter, const MeshFilter* filter, Vector3& vertex);
} // namespace SunMeshVertex

} // namespace quill
