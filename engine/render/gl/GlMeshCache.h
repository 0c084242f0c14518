// GlMeshCache: the GPU copies of meshes. A mesh is uploaded on first use and again whenever its
// Version() changes; copies of meshes gone or unused for a while are freed. Each copy has its
// own vertex array whose per-instance slots read the instance buffer the caller binds.
#pragma once

#include "engine/geometry/Mesh.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace quill {

struct GlMesh {
    uint32_t vertexArray = 0;
    uint32_t vertexBuffer = 0;
    uint32_t indexBuffer = 0;
    int32_t indexCount = 0;
    uint64_t version = 0;
    uint64_t lastUsedFrame = 0;
    std::weak_ptr<const Mesh> source;
};

class GlMeshCache {
public:
    GlMeshCache() = default;
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;
    ~GlMeshCache();

    /// The current GPU copy of `mesh` (uploaded now if needed), or null for a mesh with nothing to
    /// draw. Valid until the next Collect.
    const GlMesh* Get(const std::shared_ptr<const Mesh>& mesh, uint64_t frame);
    /// Frees the copies of meshes that are gone or were not drawn in the last `unusedFrames` frames.
    void Collect(uint64_t frame, uint64_t unusedFrames);
    size_t Size() const { return meshes.size(); }

private:
    static void Upload(const Mesh& mesh, GlMesh& copy);
    static void Release(GlMesh& copy);
    std::unordered_map<const Mesh*, GlMesh> meshes;
};

} // namespace quill
