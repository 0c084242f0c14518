/*
 * Builds a flat grid whose neighbouring cells share vertices and gives it to the object's mesh
 * filter at start.
 */
#include "game/world/MeshPlane.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace quill {

std::shared_ptr<Mesh> MeshPlane::BuildGrid(int width, int height) {
    // Raising sizes to 1 also keeps the texture coordinate divisions below away from zero.
    const int w = std::max(width, 1);
    const int h = std::max(height, 1);
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    // A row of w cells has w + 1 vertices: 32 × 32 cells need 33 × 33 = 1089.
    vertices.reserve(static_cast<size_t>((w + 1) * (h + 1)));
    uvs.reserve(vertices.capacity());
    for (int y = 0; y <= h; ++y)
        for (int x = 0; x <= w; ++x) {
            vertices.emplace_back(static_cast<float>(x), static_cast<float>(y), 0.0f);
            uvs.emplace_back(static_cast<float>(x) / static_cast<float>(w),
                             static_cast<float>(y) / static_cast<float>(h));
        }
    std::vector<int32_t> triangles;
    triangles.reserve(static_cast<size_t>(w * h * 6));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int32_t v = y * (w + 1) + x;
            // v is the cell's corner at (x, y) and v + w + 1 the one above it. With w = 2 the
            // first cell gives 0, 3, 1 and 1, 3, 4, both wound the same way so that their normals
            // agree.
            triangles.insert(triangles.end(), {v, v + w + 1, v + 1, v + 1, v + w + 1, v + w + 2});
        }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "MeshPlane";
    mesh->SetVertices(std::move(vertices));
    mesh->SetUVs(std::move(uvs));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateNormals();
    return mesh;
}

void MeshPlane::Start() {
    if (!meshFilter)
        meshFilter = GetGameObject().GetComponent<MeshFilter>();
    if (meshFilter)
        meshFilter->SetMesh(BuildGrid(meshWidth, meshHeight));
}

} // namespace quill
