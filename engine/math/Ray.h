// Rays and planes for picking: a camera ray and where it meets a plane such as the shapes' z plane.
#pragma once

#include "engine/math/Math.h"

namespace quill {

struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1}; // unit length

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// The plane n·p + d = 0 with unit normal n.
struct Plane {
    Vector3 normal{0, 0, -1};
    float distance = 0.0f;

    Plane() = default;
    /// The plane through `point` with `normal` (normalised here).
    Plane(const Vector3& normal, const Vector3& point);

    /// Where `ray` meets the plane: enter = (−origin·n − d) / (direction·n). True only when
    /// enter > 0; a parallel ray misses (enter = 0).
    bool Raycast(const Ray& ray, float& enter) const;
};

} // namespace quill
