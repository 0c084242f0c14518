// Transform: position, rotation and scale of a scene object relative to its parent, with world
// values computed on demand. Rotations are unit quaternions; Euler angles are in degrees.
#pragma once

#include "engine/math/Math.h"

namespace quill {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return owner; }
    /// The parent's transform, or null for a root object.
    Transform* Parent() const;

    const Vector3& LocalPosition() const { return localPosition; }
    void SetLocalPosition(const Vector3& position) { localPosition = position; }
    const Quaternion& LocalRotation() const { return localRotation; }
    void SetLocalRotation(const Quaternion& rotation) { localRotation = rotation; }
    const Vector3& LocalScale() const { return localScale; }
    void SetLocalScale(const Vector3& scale) { localScale = scale; }
    Vector3 LocalEulerAngles() const { return Math::EulerAngles(localRotation); }
    void SetLocalEulerAngles(const Vector3& angles) { localRotation = Math::Euler(angles); }

    /// World-space values.
    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    Vector3 EulerAngles() const { return Math::EulerAngles(Rotation()); }
    void SetEulerAngles(const Vector3& angles) { SetRotation(Math::Euler(angles)); }
    /// World scale as the product of the local scales (exact without rotated non-uniform parents).
    Vector3 LossyScale() const;

    Matrix4 LocalMatrix() const;
    Matrix4 LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const;

    Vector3 TransformPoint(const Vector3& localPoint) const;
    Vector3 InverseTransformPoint(const Vector3& worldPoint) const;
    /// Directions are rotated only (no scale, no translation).
    Vector3 TransformDirection(const Vector3& localDirection) const;
    Vector3 InverseTransformDirection(const Vector3& worldDirection) const;

    Vector3 Forward() const { return Rotation() * Vector3(0, 0, 1); }
    Vector3 Up() const { return Rotation() * Vector3(0, 1, 0); }
    Vector3 Right() const { return Rotation() * Vector3(1, 0, 0); }

    /// Moves by `offset` in world space.
    void Translate(const Vector3& offset) { SetPosition(Position() + offset); }
    /// Rotates in local space: rotation = rotation · AngleAxis(angle, axis).
    void Rotate(const Vector3& axis, float angleDegrees);
    /// Rotates in local space by Euler angles.
    void Rotate(const Vector3& eulerAngles);
    /// Turns +Z toward `worldTarget`.
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3(0, 1, 0));

private:
    GameObject& owner;
    Vector3 localPosition{0, 0, 0};
    Quaternion localRotation{1, 0, 0, 0};
    Vector3 localScale{1, 1, 1};
};

} // namespace quill
