/*
 * Stores only local values and derives world values by recursing through the parents up to the
 * root. Nothing is cached, so a change to an ancestor shows at the next read, and each read costs
 * more the deeper the object sits. World setters go the other way: they undo the parent's
 * transform and store the local result.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

namespace quill {

Transform* Transform::Parent() const {
    GameObject* parent = owner.Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

Matrix4 Transform::LocalMatrix() const {
    // The order matters: a point is scaled first, then rotated, then moved. With scale 2, no
    // rotation and position x = 5, local x = 1 lands at 7.
    Matrix4 matrix = glm::translate(Matrix4(1.0f), localPosition);
    matrix *= glm::mat4_cast(localRotation);
    return glm::scale(matrix, localScale);
}

Matrix4 Transform::LocalToWorldMatrix() const {
    Transform* parent = Parent();
    return parent ? parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

// Needs non-zero scales along the whole chain, since a matrix with a zero scale has no inverse.
Matrix4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

Vector3 Transform::Position() const {
    Transform* parent = Parent();
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const Vector3& position) {
    Transform* parent = Parent();
    // Under an unrotated parent at x = 10 with scale 2, world x = 14 is stored as 2.
    localPosition = parent ? parent->InverseTransformPoint(position) : position;
}

Quaternion Transform::Rotation() const {
    Transform* parent = Parent();
    return parent ? parent->Rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const Quaternion& rotation) {
    Transform* parent = Parent();
    // Solves parent * local = rotation for local. Normalizing removes the rounding error of the
    // product; a root stores the rotation as given.
    localRotation = parent ? glm::normalize(glm::inverse(parent->Rotation()) * rotation) : rotation;
}

Vector3 Transform::LossyScale() const {
    Transform* parent = Parent();
    return parent ? parent->LossyScale() * localScale : localScale;
}

Vector3 Transform::TransformPoint(const Vector3& localPoint) const {
    return Vector3(LocalToWorldMatrix() * Vector4(localPoint, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& worldPoint) const {
    return Vector3(WorldToLocalMatrix() * Vector4(worldPoint, 1.0f));
}

Vector3 Transform::TransformDirection(const Vector3& localDirection) const { return Rotation() * localDirection; }

Vector3 Transform::InverseTransformDirection(const Vector3& worldDirection) const {
    return glm::inverse(Rotation()) * worldDirection;
}

void Transform::Rotate(const Vector3& axis, float angleDegrees) {
    // Multiplying on the right turns about the object's own axes. Normalizing keeps many small
    // turns from drifting away from unit length.
    localRotation = glm::normalize(localRotation * Math::AngleAxis(angleDegrees, axis));
}

void Transform::Rotate(const Vector3& eulerAngles) {
    localRotation = glm::normalize(localRotation * Math::Euler(eulerAngles));
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    SetRotation(Math::LookRotation(worldTarget - Position(), worldUp));
}

} // namespace quill
