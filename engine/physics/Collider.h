// Colliders: shapes that the pointer and the game's queries can hit. A collider takes part in
// queries while it is enabled and its object active. EdgeCollider2D is a polyline with a band of
// `edgeRadius` around it in the object's x-y plane; MeshCollider is a triangle mesh hit by rays.
#pragma once

#include "engine/core/Component.h"
#include "engine/geometry/Mesh.h"
#include "engine/math/Math.h"
#include "engine/math/Ray.h"

#include <vector>

namespace quill {

class Collider : public Component {
public:
    /// Leaves the active list even if it was never disabled, so the list never dangles.
    ~Collider() override;

    /// Colliders taking part in queries now, in the order they became enabled.
    static const std::vector<Collider*>& Active();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool listed = false;
};

class EdgeCollider2D : public Collider {
public:
    /// Points in the object's local x-y space, in order.
    std::vector<Vector2> points;
    /// Half-width of the band around the polyline, in world units.
    float edgeRadius = 0.0f;

    /// True when the world point's x-y lies within edgeRadius of the polyline (x-y of the
    /// object's transform applied to the points). A single point is a disc; no points, nothing.
    bool OverlapPoint(const Vector2& worldPoint) const;
    /// Distance from the world point's x-y to the polyline, minus nothing; infinity when empty.
    float DistanceToEdge(const Vector2& worldPoint) const;
};

struct RaycastHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0.0f;
    int triangleIndex = -1;
    Collider* collider = nullptr;
};

class MeshCollider : public Collider {
public:
    /// The shape; null means nothing to hit.
    MeshPtr sharedMesh;

    /// The nearest hit of `ray` (world space) within maxDistance on either side of any triangle;
    /// the hit's normal is the triangle's, turned to face back along the ray.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
};

class BoxCollider : public Collider {
public:
    /// The box in the object's local space; the transform scales, turns and moves it.
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};
    /// A trigger box shapes its Rigidbody (centre of mass, inertia, where an explosion pushes)
    /// but collides with nothing, so the body is stepped outside the colliding world.
    bool isTrigger = false;

    /// The nearest entry of `ray` (world space) into the box within maxDistance; a ray starting
    /// inside the box does not hit it.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
};

namespace Physics {
/// The nearest hit among the active 3D colliders (mesh and box).
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e6f);
} // namespace Physics

namespace Physics2D {
/// The active 2D colliders whose band contains the point, in activation order.
std::vector<EdgeCollider2D*> OverlapPointAll(const Vector2& worldPoint);
} // namespace Physics2D

} // namespace quill
