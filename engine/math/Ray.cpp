/*
 * Builds a plane from a point and finds where a ray crosses it.
 */
#include "engine/math/Ray.h"

namespace quill {

// distance uses the member normal, already normalised because it is declared first.
Plane::Plane(const Vector3& normal, const Vector3& point)
    : normal(Math::Normalize(normal)), distance(-glm::dot(this->normal, point)) {}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    float facing = glm::dot(ray.direction, normal);
    if (Math::Approximately(facing, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    enter = (-glm::dot(ray.origin, normal) - distance) / facing;
    return enter > 0.0f;
}

} // namespace quill
