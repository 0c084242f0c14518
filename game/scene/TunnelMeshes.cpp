/*
 * Builds a polygonal tube and a flat strip as self-contained meshes. Both lay out vertices,
 * texture coordinates and triangle indices in the same order and finish with computed normals.
 * Neither keeps any state, so each call returns a new mesh.
 */
#include "game/scene/TunnelMeshes.h"

#include <cmath>
#include <vector>

namespace quill::TunnelMeshes {

MeshPtr Tube(const char* name, int sides, float radius, float length, float turnDegrees, float stretchX, float vScale) {
    // Each side has its own two edges of vertices, so u runs 0..1 across every side and the
    // pattern lines up with the corners.
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<int32_t> indices;
    const float turn = turnDegrees * Math::Deg2Rad;
    auto corner = [&](int index) {
        const float angle = turn + 2.0f * Math::Pi * static_cast<float>(index) / static_cast<float>(sides);
        return Vector2(std::cos(angle) * radius * stretchX, std::sin(angle) * radius);
    };
    const float vEnd = length / vScale;
    // Sides share no vertices: six sides give 24 vertices and 36 indices. The last side's second
    // corner lies a full turn past the first corner, which closes the tube.
    for (int side = 0; side < sides; ++side) {
        const Vector2 a = corner(side);
        const Vector2 b = corner(side + 1);
        const auto first = static_cast<int32_t>(vertices.size());
        vertices.insert(vertices.end(), {{a.x, a.y, 0.0f}, {b.x, b.y, 0.0f}, {a.x, a.y, length}, {b.x, b.y, length}});
        uvs.insert(uvs.end(), {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, vEnd}, {1.0f, vEnd}});
        // This order turns each face toward the axis; swapping two indices of a triangle would
        // turn it outward.
        indices.insert(indices.end(), {first, first + 2, first + 1, first + 1, first + 2, first + 3});
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    mesh->SetVertices(std::move(vertices));
    mesh->SetUVs(std::move(uvs));
    mesh->SetTriangles(std::move(indices));
    mesh->RecalculateNormals();
    return mesh;
}

MeshPtr Strip(const char* name, float width, float length, float vScale) {
    const float half = width * 0.5f;
    const float vEnd = length / vScale;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    mesh->SetVertices({{-half, 0.0f, 0.0f}, {half, 0.0f, 0.0f}, {-half, 0.0f, length}, {half, 0.0f, length}});
    // u is divided by `vScale` too, so the pattern keeps its proportions: a width of 5 at scale 10
    // gives 0.5.
    mesh->SetUVs({{0.0f, 0.0f}, {width / vScale, 0.0f}, {0.0f, vEnd}, {width / vScale, vEnd}});
    mesh->SetTriangles({0, 2, 1, 1, 2, 3});
    mesh->RecalculateNormals();
    return mesh;
}

} // namespace quill::TunnelMeshes
