// Mesh: vertices, normals, texture coordinates and sub-meshes of 32-bit triangle indices. Plain
// geometry shared by the renderers and the mesh colliders, so neither depends on the other; the
// render backends upload a mesh again whenever its Version() changes.
#pragma once

#include "engine/math/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quill {

class Mesh {
public:
    std::string name;

    const std::vector<Vector3>& Vertices() const { return vertices; }
    void SetVertices(std::vector<Vector3> values);
    const std::vector<Vector3>& Normals() const { return normals; }
    void SetNormals(std::vector<Vector3> values);
    const std::vector<Vector2>& UVs() const { return uvs; }
    void SetUVs(std::vector<Vector2> values);

    int SubMeshCount() const { return static_cast<int>(subMeshes.size()); }
    void SetSubMeshCount(int count);
    /// Triangle indices of `subMesh` (three per triangle); empty for an unknown sub-mesh.
    const std::vector<int32_t>& Triangles(int subMesh = 0) const;
    /// Replaces the indices of `subMesh` (0 by default), growing the sub-mesh count as needed.
    void SetTriangles(std::vector<int32_t> indices, int subMesh = 0);
    /// All indices of all sub-meshes, in sub-mesh order.
    std::vector<int32_t> AllTriangles() const;

    /// Face normals of the triangles that share a vertex index, summed and normalised; vertices
    /// are not welded by position. Each face counts once whatever its area. Vertices in no
    /// triangle get zero normals; triangles with an index outside the vertices are skipped.
    void RecalculateNormals();
    /// Removes everything, keeping the name.
    void Clear();

    /// Axis-aligned bounds of the vertices (both zero when empty).
    Vector3 BoundsMin() const;
    Vector3 BoundsMax() const;

    /// Changes on every modification.
    uint64_t Version() const { return version; }

    /// One mesh placed with a matrix, for Combine.
    struct Placement {
        std::shared_ptr<const Mesh> mesh;
        Matrix4 transform{1.0f};
    };
    /// Replaces this mesh by the given meshes transformed and merged into one sub-mesh (this mesh
    /// may be among them). Normals follow the inverse transpose; null meshes and triangles with an
    /// index outside their mesh are skipped; a part without the normals or UVs that another part
    /// has gets zeros.
    void Combine(const std::vector<Placement>& placements);

private:
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<std::vector<int32_t>> subMeshes{1};
    uint64_t version = 0;
};

using MeshPtr = std::shared_ptr<Mesh>;

} // namespace quill
