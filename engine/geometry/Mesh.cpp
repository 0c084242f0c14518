/*
 * Holds vertex data and triangle lists that are edited by replacing whole arrays, and derives
 * normals, bounds and merged meshes from them. Each completed change raises the version, which
 * tells users of the mesh that their copy is stale, so a new mutator must raise it too. The
 * setters don't compare array lengths or check indices; RecalculateNormals and Combine do their
 * own checks as they read.
 */
#include "engine/geometry/Mesh.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace quill {

namespace {

// Triangles returns a reference, so an unknown sub-mesh needs an empty list that outlives the
// call.
const std::vector<int32_t> noTriangles;

bool InRange(int32_t index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count; }

// Indices come from generated or loaded data; a triangle that points outside the vertices is
// skipped rather than trusted.
bool ValidTriangle(const std::vector<int32_t>& indices, size_t first, size_t vertexCount) {
    // Reads three entries without checking the list's length; callers must ensure that first + 2
    // is inside it.
    return InRange(indices[first], vertexCount) && InRange(indices[first + 1], vertexCount) &&
           InRange(indices[first + 2], vertexCount);
}

// Normals follow the inverse transpose so that non-uniform scale keeps them perpendicular; a
// singular matrix (a zero scale) has none, and its plain rotation part is the best guess.
glm::mat3 NormalMatrix(const Matrix4& transform) {
    // Taking the upper 3x3 part drops the translation, which must not affect normals.
    glm::mat3 linear(transform);
    if (std::abs(glm::determinant(linear)) < 1e-12f)
        return linear;
    // For a scale of (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0), still perpendicular to
    // the stretched surface; callers normalize it afterwards.
    return glm::inverseTranspose(linear);
}

} // namespace

void Mesh::SetVertices(std::vector<Vector3> values) {
    vertices = std::move(values);
    ++version;
}

void Mesh::SetNormals(std::vector<Vector3> values) {
    normals = std::move(values);
    ++version;
}

void Mesh::SetUVs(std::vector<Vector2> values) {
    uvs = std::move(values);
    ++version;
}

void Mesh::SetSubMeshCount(int count) {
    // A negative count becomes 0. Shrinking discards the last sub-meshes with their indices;
    // growing adds empty ones.
    subMeshes.resize(static_cast<size_t>(std::max(count, 0)));
    ++version;
}

const std::vector<int32_t>& Mesh::Triangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= SubMeshCount())
        return noTriangles;
    return subMeshes[static_cast<size_t>(subMesh)];
}

void Mesh::SetTriangles(std::vector<int32_t> indices, int subMesh) {
    // Where asserts are compiled out, a negative index leaves the mesh and its version unchanged.
    assert(subMesh >= 0 && "Mesh::SetTriangles needs a sub-mesh index of 0 or more");
    if (subMesh < 0)
        return;
    // Setting sub-mesh 3 on a mesh that has one grows the count to 4, with 1 and 2 left empty.
    if (subMesh >= SubMeshCount())
        subMeshes.resize(static_cast<size_t>(subMesh) + 1);
    subMeshes[static_cast<size_t>(subMesh)] = std::move(indices);
    ++version;
}

std::vector<int32_t> Mesh::AllTriangles() const {
    size_t total = 0;
    for (const auto& indices : subMeshes)
        total += indices.size();
    std::vector<int32_t> all;
    all.reserve(total);
    for (const auto& indices : subMeshes)
        all.insert(all.end(), indices.begin(), indices.end());
    return all;
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> sums(vertices.size(), Vector3(0.0f));
    for (const auto& indices : subMeshes) {
        // The bound i + 2 leaves out an incomplete last triple: 7 indices give triangles at 0 and
        // 3, and the seventh is ignored.
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            if (!ValidTriangle(indices, i, vertices.size()))
                continue;
            int32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
            // The winding sets the side the normal points to: (0,0,0), (1,0,0), (0,1,0) gives +Z,
            // and swapping the last two gives -Z.
            Vector3 face = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            float length = glm::length(face);
            // Each face counts once whatever its area; a degenerate one has no direction to give.
            if (length <= 0.0f)
                continue;
            face /= length;
            sums[a] += face;
            sums[b] += face;
            sums[c] += face;
        }
    }
    for (auto& sum : sums)
        sum = Math::Normalize(sum);
    normals = std::move(sums);
    ++version;
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uvs.clear();
    // One empty sub-mesh remains, the same state as a new mesh.
    subMeshes.assign(1, {});
    ++version;
}

Vector3 Mesh::BoundsMin() const {
    if (vertices.empty())
        return Vector3(0.0f);
    // Starting from a real vertex instead of zero keeps the origin out of the bounds: x values
    // from 5 to 7 give a low of 5.
    Vector3 low = vertices.front();
    for (const auto& vertex : vertices)
        low = glm::min(low, vertex);
    return low;
}

Vector3 Mesh::BoundsMax() const {
    if (vertices.empty())
        return Vector3(0.0f);
    Vector3 high = vertices.front();
    for (const auto& vertex : vertices)
        high = glm::max(high, vertex);
    return high;
}

// The first pass finds which attributes the result needs, since a later part may have normals that
// earlier ones lack; the second appends each part's transformed vertices and shifted indices.
void Mesh::Combine(const std::vector<Placement>& placements) {
    // Normals and UVs stay parallel to the vertices: kept when any part has them, zero-filled
    // for the parts that do not.
    bool anyNormals = false, anyUVs = false;
    for (const auto& placement : placements) {
        if (!placement.mesh)
            continue;
        anyNormals |= !placement.mesh->normals.empty();
        anyUVs |= !placement.mesh->uvs.empty();
    }
    // Built aside first: this mesh may be one of the parts.
    std::vector<Vector3> newVertices, newNormals;
    std::vector<Vector2> newUVs;
    std::vector<int32_t> newTriangles;
    for (const auto& placement : placements) {
        if (!placement.mesh)
            continue;
        const Mesh& part = *placement.mesh;
        // Indices of a part count from its own first vertex, so they shift by the vertices already
        // added: after a part with 4 vertices, index 2 becomes 6.
        auto base = static_cast<int32_t>(newVertices.size());
        glm::mat3 normalMatrix = NormalMatrix(placement.transform);
        // An array whose length differs from the vertex count is treated as absent, which keeps
        // the reads at i below within bounds.
        bool partNormals = part.normals.size() == part.vertices.size();
        bool partUVs = part.uvs.size() == part.vertices.size();
        for (size_t i = 0; i < part.vertices.size(); ++i) {
            newVertices.push_back(Vector3(placement.transform * Vector4(part.vertices[i], 1.0f)));
            if (anyNormals)
                newNormals.push_back(partNormals ? Math::Normalize(normalMatrix * part.normals[i]) : Vector3(0.0f));
            if (anyUVs)
                newUVs.push_back(partUVs ? part.uvs[i] : Vector2(0.0f));
        }
        // Indices are checked against the part's own vertex count before the shift; afterwards a
        // bad one could land on another part's vertex.
        for (const auto& indices : part.subMeshes)
            for (size_t i = 0; i + 2 < indices.size(); i += 3)
                if (ValidTriangle(indices, i, part.vertices.size()))
                    for (size_t k = 0; k < 3; ++k)
                        newTriangles.push_back(indices[i + k] + base);
    }
    vertices = std::move(newVertices);
    normals = std::move(newNormals);
    uvs = std::move(newUVs);
    subMeshes.assign(1, std::move(newTriangles));
    ++version;
}

} // namespace quill
