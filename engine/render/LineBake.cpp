// LineRenderer::BakeMesh: the line's strip as a mesh, in the positions' own space.
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace quill {

namespace {

// A sharp corner's mitre grows without bound; beyond this many half-widths it is cut short.
constexpr float MitreLimit = 4.0f;

/// Unit direction of every segment in the x-y plane. A segment of zero length borrows its
/// neighbour's direction (a trail starts as two points on one spot); a line that never moves
/// runs along +x.
std::vector<Vector2> SegmentDirections(const std::vector<Vector3>& points) {
    size_t count = points.size() - 1;
    std::vector<Vector2> directions(count, Vector2(0.0f));
    for (size_t i = 0; i < count; ++i)
        directions[i] = Math::Normalize(Vector2(points[i + 1] - points[i]));
    for (size_t i = 1; i < count; ++i)
        if (directions[i] == Vector2(0.0f))
            directions[i] = directions[i - 1];
    for (size_t i = count - 1; i-- > 0;)
        if (directions[i] == Vector2(0.0f))
            directions[i] = directions[i + 1];
    for (Vector2& direction : directions)
        if (direction == Vector2(0.0f))
            direction = Vector2(1.0f, 0.0f);
    return directions;
}

Vector2 LeftOf(const Vector2& direction) { return {-direction.y, direction.x}; }

/// The offset from a point to its left vertex: half the width along the segment's normal at the
/// ends, the mitre of the two segments' normals at a corner.
Vector2 LeftOffset(const Vector2& before, const Vector2& after, float halfWidth) {
    Vector2 normalBefore = LeftOf(before);
    Vector2 mitre = Math::Normalize(normalBefore + LeftOf(after));
    if (mitre == Vector2(0.0f)) // the line turns straight back
        return normalBefore * halfWidth;
    float cosine = glm::dot(mitre, normalBefore);
    float length = std::min(halfWidth / std::max(cosine, 1e-6f), halfWidth * MitreLimit);
    return mitre * length;
}

} // namespace

void LineRenderer::BakeMesh(Mesh& mesh) const {
    mesh.Clear();
    size_t count = positions.size();
    if (count < 2)
        return;
    std::vector<Vector2> directions = SegmentDirections(positions);
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    vertices.reserve(count * 2);
    uvs.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(count - 1);
        float halfWidth = Math::LerpUnclamped(startWidth, endWidth, t) * 0.5f;
        const Vector2& before = directions[i == 0 ? 0 : i - 1];
        const Vector2& after = directions[std::min(i, count - 2)];
        Vector3 offset(LeftOffset(before, after, halfWidth), 0.0f);
        vertices.push_back(positions[i] + offset);
        vertices.push_back(positions[i] - offset);
        uvs.emplace_back(t, 0.0f);
        uvs.emplace_back(t, 1.0f);
    }
    // Two triangles per segment, wound so their faces point to −z like the fills.
    std::vector<int32_t> triangles;
    triangles.reserve((count - 1) * 6);
    for (size_t i = 0; i + 1 < count; ++i) {
        auto left = static_cast<int32_t>(2 * i);
        int32_t right = left + 1, nextLeft = left + 2, nextRight = left + 3;
        triangles.insert(triangles.end(), {left, nextLeft, right, right, nextLeft, nextRight});
    }
    mesh.SetVertices(std::move(vertices));
    mesh.SetNormals(std::vector<Vector3>(count * 2, Vector3(0, 0, -1)));
    mesh.SetUVs(std::move(uvs));
    mesh.SetTriangles(std::move(triangles));
}

} // namespace quill
