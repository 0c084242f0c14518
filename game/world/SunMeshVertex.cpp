/*
 * Picks a random vertex of a filter's shared mesh, turning away a missing filter, mesh or vertex
 * list first so that the draw's range is never empty.
 */
#include "game/world/SunMeshVertex.h"

#include "engine/render/Renderer.h"
#include "game/world/RandomElectricEmitter.h"

namespace quill::SunMeshVertex {

bool Random(RandomElectricEmitter& emitter, const MeshFilter* filter, Vector3& vertex) {
    const MeshPtr mesh = filter ? filter->GetSharedMesh() : nullptr;
    if (!mesh || mesh->Vertices().empty())
        return false;
    const auto& vertices = mesh->Vertices();
    vertex = vertices[static_cast<size_t>(emitter.RangeInt(0, static_cast<int32_t>(vertices.size())))];
    return true;
}

} // namespace quill::SunMeshVertex
