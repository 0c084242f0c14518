/*
 * Keeps one GPU copy per mesh, keyed by the mesh's address. Get finds or creates the entry, has
 * Upload refill it when the mesh or its version differs, and stamps it with the frame number;
 * Collect reads that stamp to pick the copies to drop. GL names are deleted in Release alone, for
 * Collect and the destructor alike, so both need the GL context current.
 */
#include "engine/render/gl/GlMeshCache.h"

#include "engine/render/gl/GlShaderSources.h"

#include <epoxy/gl.h>

#include <vector>

namespace quill {

namespace {

// Interleaved position, normal and texture coordinate.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
};

void DescribeVertex() {
    using namespace GlShaderSources;
    // A vertex takes 32 bytes, with the normal at 12 and the texture coordinate at 24.
    // glVertexAttribPointer captures the buffer bound at the call, so the vertex array and its
    // buffer must be bound beforehand.
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(PositionSlot);
    glVertexAttribPointer(PositionSlot, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(NormalSlot);
    glVertexAttribPointer(NormalSlot, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(UvSlot);
    glVertexAttribPointer(UvSlot, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
}

} // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [mesh, copy] : meshes)
        Release(copy);
}

const GlMesh* GlMeshCache::Get(const std::shared_ptr<const Mesh>& mesh, uint64_t frame) {
    // An empty mesh returns before its entry is stamped, so a copy it had earlier ages out in
    // Collect.
    if (!mesh || mesh->Vertices().empty())
        return nullptr;
    GlMesh& copy = meshes[mesh.get()];
    // A freed mesh's address may come back as a new mesh: the weak pointer tells them apart.
    const bool stale = copy.source.lock() != mesh;
    if (copy.vertexArray == 0 || stale || copy.version != mesh->Version()) {
        if (stale)
            copy.source = mesh;
        Upload(*mesh, copy);
    }
    copy.lastUsedFrame = frame;
    // A mesh without a valid triangle keeps its entry and version, so it is not uploaded again
    // each frame.
    return copy.indexCount > 0 ? &copy : nullptr;
}

void GlMeshCache::Upload(const Mesh& mesh, GlMesh& copy) {
    const std::vector<Vector3>& positions = mesh.Vertices();
    const std::vector<Vector3>& normals = mesh.Normals();
    const std::vector<Vector2>& uvs = mesh.UVs();
    std::vector<Vertex> vertices(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        const Vector3 n = i < normals.size() ? normals[i] : Vector3(0.0f);
        const Vector2 uv = i < uvs.size() ? uvs[i] : Vector2(0.0f);
        vertices[i] = {{positions[i].x, positions[i].y, positions[i].z}, {n.x, n.y, n.z}, {uv.x, uv.y}};
    }
    // Every sub-mesh in one list: a renderer draws all of them with its one material. Indices
    // outside the vertices would read past the buffer; such triangles are dropped.
    std::vector<uint32_t> indices;
    const std::vector<int32_t> all = mesh.AllTriangles();
    indices.reserve(all.size());
    // An incomplete last triangle is ignored: of 7 indices, 6 are read. With 4 vertices, (0, 2, 3)
    // stays and (1, 2, 4) is dropped whole.
    for (size_t k = 0; k + 2 < all.size(); k += 3) {
        bool inside = true;
        for (size_t c = 0; c < 3; ++c)
            inside = inside && all[k + c] >= 0 && static_cast<size_t>(all[k + c]) < positions.size();
        if (inside)
            for (size_t c = 0; c < 3; ++c)
                indices.push_back(static_cast<uint32_t>(all[k + c]));
    }

    if (copy.vertexArray == 0) {
        glGenVertexArrays(1, &copy.vertexArray);
        glGenBuffers(1, &copy.vertexBuffer);
        glGenBuffers(1, &copy.indexBuffer);
    }
    glBindVertexArray(copy.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, copy.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    DescribeVertex();
    // The element buffer binding belongs to the vertex array's state, so it must be made while
    // that array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, copy.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    copy.indexCount = static_cast<int32_t>(indices.size());
    copy.version = mesh.Version();
}

void GlMeshCache::Collect(uint64_t frame, uint64_t unusedFrames) {
    for (auto it = meshes.begin(); it != meshes.end();) {
        GlMesh& copy = it->second;
        // With unusedFrames 60, a copy last used in frame 100 survives frame 160 and goes in 161.
        // The difference is unsigned, so frame must not run backwards.
        if (copy.source.expired() || frame - copy.lastUsedFrame > unusedFrames) {
            Release(copy);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
}

void GlMeshCache::Release(GlMesh& copy) {
    if (copy.vertexArray == 0)
        return;
    glDeleteVertexArrays(1, &copy.vertexArray);
    glDeleteBuffers(1, &copy.vertexBuffer);
    glDeleteBuffers(1, &copy.indexBuffer);
    copy = {};
}

} // namespace quill
