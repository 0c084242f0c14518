/*
 * Answers point and ray queries against the enabled colliders. Colliders join a shared registry in
 * OnEnable and leave it in OnDisable or on destruction; Physics and Physics2D walk that list and
 * use dynamic_cast to pick the shapes they handle. Mesh and box tests take the world ray into
 * local space, find the hit there and report it in world terms, while edge tests take their points
 * into world space and measure in x and y. A RaycastHit is written only when something is struck.
 */
#include "engine/physics/Collider.h"

#include "engine/core/EnabledList.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quill {

namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();

// The list is built on first use, so it exists however early a collider registers.
EnabledList<Collider>& Registry() {
    static EnabledList<Collider> active{"enabled colliders"};
    return active;
}

// Edges ------------------------------------------------------------------------------------------

Vector2 PlanePoint(const Matrix4& toWorld, const Vector2& localPoint) {
    // The local point lies at z = 0, and the world z is dropped, so a tilted edge is measured by
    // its projection onto the world xy plane.
    return Vector2(toWorld * Vector4(localPoint.x, localPoint.y, 0.0f, 1.0f));
}

// Projects the point onto the line and clamps to the ends. For a = (0, 0), b = (4, 0) and point
// (6, 3), t is 24 / 16, clamped to 1, so the offset is (2, 3) and the result 13. A zero-length
// segment uses t = 0 and measures to a.
float SquaredDistanceToSegment(const Vector2& point, const Vector2& a, const Vector2& b) {
    Vector2 along = b - a;
    float lengthSquared = glm::dot(along, along);
    float t = lengthSquared > 0.0f ? Math::Clamp01(glm::dot(point - a, along) / lengthSquared) : 0.0f;
    Vector2 offset = point - (a + along * t);
    return glm::dot(offset, offset);
}

// Rays -------------------------------------------------------------------------------------------

/// A world ray seen from an object's local space. The direction keeps the inverse transform's
/// scale instead of being normalised, so a ray parameter in local space is still the distance
/// along the world ray.
struct LocalRay {
    Vector3 origin;
    Vector3 direction;
    glm::mat3 normalToWorld; // inverse transpose of the local-to-world turn and scale
};

bool ToLocal(const Transform& transform, const Ray& ray, LocalRay& local) {
    Matrix4 toWorld = transform.LocalToWorldMatrix();
    // The determinant is the product of the scales, so a uniform scale below about 0.0001 is
    // refused along with zero. Its absolute value is tested, which lets mirrored objects through.
    float determinant = glm::determinant(glm::mat3(toWorld));
    // A flattened object (zero scale on an axis) has no inside to hit.
    if (!std::isfinite(determinant) || std::abs(determinant) < 1e-12f)
        return false;
    Matrix4 toLocal = glm::inverse(toWorld);
    // w = 1 applies the translation to the origin; w = 0 below keeps it out of the direction.
    local.origin = Vector3(toLocal * Vector4(ray.origin, 1.0f));
    local.direction = Vector3(toLocal * Vector4(ray.direction, 0.0f));
    // Normals need the inverse transpose to stay perpendicular under uneven scale. With x doubled,
    // the surface direction (1, -1, 0) becomes (2, -1, 0) and the normal (1, 1, 0) becomes (0.5,
    // 1, 0): their dot product is still 0.
    local.normalToWorld = glm::transpose(glm::mat3(toLocal));
    return true;
}

/// Turns a local normal into a unit world normal facing back along the ray.
Vector3 WorldNormal(const LocalRay& local, const Vector3& localNormal, const Ray& ray) {
    Vector3 normal = glm::normalize(local.normalToWorld * localNormal);
    return glm::dot(normal, ray.direction) > 0.0f ? -normal : normal;
}

/// Möller–Trumbore, both faces: the ray parameter of the hit, or false.
bool IntersectTriangle(const LocalRay& ray, const Vector3& a, const Vector3& b, const Vector3& c, float& t) {
    Vector3 edge1 = b - a;
    Vector3 edge2 = c - a;
    Vector3 p = glm::cross(ray.direction, edge2);
    float det = glm::dot(edge1, p);
    // Relative to the lengths involved, so parallel rays and degenerate triangles miss at any scale.
    float scale = glm::dot(edge1, edge1) * glm::dot(edge2, edge2) * glm::dot(ray.direction, ray.direction);
    // Written as a negated comparison so that a NaN determinant also counts as a miss.
    if (!(det * det > 1e-12f * scale))
        return false;
    float inverse = 1.0f / det;
    Vector3 s = ray.origin - a;
    float u = glm::dot(s, p) * inverse;
    if (u < 0.0f || u > 1.0f)
        return false;
    Vector3 q = glm::cross(s, edge1);
    float v = glm::dot(ray.direction, q) * inverse;
    if (v < 0.0f || u + v > 1.0f)
        return false;
    t = glm::dot(edge2, q) * inverse;
    // A negative t lies behind the ray's origin.
    return t >= 0.0f;
}

} // namespace

// Collider ---------------------------------------------------------------------------------------

Collider::~Collider() { Registry().Remove(this, listed); }

const std::vector<Collider*>& Collider::Active() { return Registry().Items(); }

void Collider::OnEnable() { Registry().Add(this, listed); }

void Collider::OnDisable() { Registry().Remove(this, listed); }

// EdgeCollider2D ---------------------------------------------------------------------------------

bool EdgeCollider2D::OverlapPoint(const Vector2& worldPoint) const { return DistanceToEdge(worldPoint) <= edgeRadius; }

float EdgeCollider2D::DistanceToEdge(const Vector2& worldPoint) const {
    if (points.empty())
        return Infinity;
    // Transform scale stretches the path, but OverlapPoint compares the result with edgeRadius as
    // it stands, so the radius is in world units.
    Matrix4 toWorld = GetTransform().LocalToWorldMatrix();
    Vector2 previous = PlanePoint(toWorld, points[0]);
    // Starting from a zero-length segment gives a single-point edge a distance too, as the loop
    // below then does not run.
    float best = SquaredDistanceToSegment(worldPoint, previous, previous);
    for (size_t i = 1; i < points.size(); ++i) {
        Vector2 current = PlanePoint(toWorld, points[i]);
        best = std::min(best, SquaredDistanceToSegment(worldPoint, previous, current));
        previous = current;
    }
    return std::sqrt(best);
}

// MeshCollider -----------------------------------------------------------------------------------

bool MeshCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (!sharedMesh)
        return false;
    LocalRay local;
    if (!ToLocal(GetTransform(), ray, local))
        return false;
    const std::vector<Vector3>& vertices = sharedMesh->Vertices();
    const auto vertexCount = static_cast<int32_t>(vertices.size());
    // Shrinks with each accepted hit, so farther triangles drop out. A hit exactly at maxDistance
    // counts, and of two at equal distance the later triangle wins.
    float nearest = maxDistance;
    int nearestTriangle = -1;
    Vector3 nearestNormal{0, 0, 0};
    int triangleBase = 0; // triangle numbers run on across sub-meshes
    for (int subMesh = 0; subMesh < sharedMesh->SubMeshCount(); ++subMesh) {
        const std::vector<int32_t>& indices = sharedMesh->Triangles(subMesh);
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            int32_t ia = indices[i], ib = indices[i + 1], ic = indices[i + 2];
            if (std::min({ia, ib, ic}) < 0 || std::max({ia, ib, ic}) >= vertexCount)
                continue;
            float t = 0.0f;
            const Vector3 &a = vertices[ia], &b = vertices[ib], &c = vertices[ic];
            if (!IntersectTriangle(local, a, b, c, t) || t > nearest)
                continue;
            nearest = t;
            // If the first sub-mesh has 12 indices, triangleBase is 4 in the next, and its second
            // triangle (i = 3) is number 5. Triangles skipped for bad indices still use up their
            // number.
            nearestTriangle = triangleBase + static_cast<int>(i / 3);
            nearestNormal = glm::cross(b - a, c - a);
        }
        triangleBase += static_cast<int>(indices.size() / 3);
    }
    if (nearestTriangle < 0)
        return false;
    hit.distance = nearest;
    hit.point = ray.GetPoint(nearest);
    hit.normal = WorldNormal(local, nearestNormal, ray);
    hit.triangleIndex = nearestTriangle;
    // Hits hand out the collider for the caller to act on; the query itself changes nothing.
    hit.collider = const_cast<MeshCollider*>(this);
    return true;
}

// BoxCollider ------------------------------------------------------------------------------------

bool BoxCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    LocalRay local;
    if (!ToLocal(GetTransform(), ray, local))
        return false;
    // abs keeps low at or below high when size has a negative component.
    Vector3 half = glm::abs(size) * 0.5f;
    Vector3 low = center - half;
    Vector3 high = center + half;
    float enter = -Infinity;
    float exit = Infinity;
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        float origin = local.origin[axis];
        float direction = local.direction[axis];
        // A ray parallel to this pair of faces would divide by zero; it misses if it starts
        // outside them, and otherwise the axis sets no limit.
        if (direction == 0.0f) {
            if (origin < low[axis] || origin > high[axis])
                return false;
            continue;
        }
        float slabEnter = (low[axis] - origin) / direction;
        float slabExit = (high[axis] - origin) / direction;
        // For faces at -1 and 1, origin 3 and direction -1, the divisions give 4 and 2; swapping
        // puts the nearer crossing first.
        if (slabEnter > slabExit)
            std::swap(slabEnter, slabExit);
        if (slabEnter > enter) {
            enter = slabEnter;
            enterAxis = axis;
        }
        exit = std::min(exit, slabExit);
    }
    // The ray is inside the box from the last entry to the first exit. A negative entry means it
    // starts inside or the box is behind it, and both count as misses.
    if (enterAxis < 0 || enter < 0.0f || enter > exit || enter > maxDistance)
        return false;
    Vector3 localNormal{0, 0, 0};
    localNormal[enterAxis] = local.direction[enterAxis] > 0.0f ? -1.0f : 1.0f;
    hit.distance = enter;
    hit.point = ray.GetPoint(enter);
    hit.normal = WorldNormal(local, localNormal, ray);
    hit.triangleIndex = -1;
    hit.collider = const_cast<BoxCollider*>(this);
    return true;
}

// Queries ----------------------------------------------------------------------------------------

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    bool found = false;
    RaycastHit candidate;
    for (Collider* collider : Collider::Active()) {
        bool struck = false;
        // The best distance so far caps later tests. Both shapes accept a hit exactly at the
        // limit, so the strict comparison below is what settles ties.
        float limit = found ? hit.distance : maxDistance;
        if (const auto* mesh = dynamic_cast<const MeshCollider*>(collider))
            struck = mesh->Raycast(ray, candidate, limit);
        else if (const auto* box = dynamic_cast<const BoxCollider*>(collider))
            struck = box->Raycast(ray, candidate, limit);
        // On a tie the collider enabled first keeps the hit.
        if (struck && (!found || candidate.distance < hit.distance)) {
            hit = candidate;
            found = true;
        }
    }
    return found;
}

std::vector<EdgeCollider2D*> Physics2D::OverlapPointAll(const Vector2& worldPoint) {
    std::vector<EdgeCollider2D*> found;
    for (Collider* collider : Collider::Active())
        if (auto* edge = dynamic_cast<EdgeCollider2D*>(collider); edge && edge->OverlapPoint(worldPoint))
            found.push_back(edge);
    return found;
}

} // namespace quill
