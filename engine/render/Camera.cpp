/*
 * Converts between pixels, view space and world space for a perspective camera, and finds the main
 * camera among the enabled ones. A screen point becomes normalized device coordinates, then a
 * view-space point at some depth, then a world point; WorldToScreenPoint takes the same path
 * backwards. OnEnable and OnDisable maintain the shared list that Main walks, and the destructor
 * also removes the camera, so that no destroyed one stays listed.
 */
#include "engine/render/Camera.h"

#include "engine/core/EnabledList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <vector>

namespace quill {

namespace {

EnabledList<Camera>& EnabledCameras() {
    static EnabledList<Camera> cameras{"enabled cameras"};
    return cameras;
}

} // namespace

Camera::~Camera() { EnabledCameras().Remove(this, listed); }

void Camera::SetPixelSize(int width, int height) {
    // At least 1, so that neither Aspect nor ScreenToNdc divides by zero.
    pixelWidth = std::max(width, 1);
    pixelHeight = std::max(height, 1);
}

// The screen functions work in view space with the frustum's half extents rather than through
// the inverse of the projection matrix: that stays exact however far the far plane is.
// ProjectionMatrix() describes the same frustum.

Ray Camera::ScreenPointToRay(const Vector3& screenPoint) const {
    Vector2 ndc = ScreenToNdc(screenPoint);
    Matrix4 toWorld = CameraToWorld();
    Ray ray;
    ray.origin = Vector3(toWorld * Vector4(ViewPointAt(ndc, nearClipPlane), 1.0f));
    // A w of 0 drops the camera's position, so only its rotation acts on the direction. Depth 1
    // merely sets a length, which normalize removes.
    ray.direction = glm::normalize(Vector3(toWorld * Vector4(ViewPointAt(ndc, 1.0f), 0.0f)));
    return ray;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& worldPoint) const {
    Vector3 view = Vector3(ViewMatrix() * Vector4(worldPoint, 1.0f));
    // The divisions below would have a zero divisor at this depth.
    if (view.z == 0.0f)
        return {0.5f * static_cast<float>(pixelWidth), 0.5f * static_cast<float>(pixelHeight), 0.0f};
    float halfHeight = std::tan(0.5f * fieldOfView * Math::Deg2Rad);
    Vector2 ndc(view.x / (view.z * halfHeight * Aspect()), view.y / (view.z * halfHeight));
    // Maps -1..1 onto the pixel size: at a width of 720, an ndc.x of 0.5 becomes 1.5 * 0.5 * 720 =
    // 540.
    return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(pixelWidth),
            (ndc.y + 1.0f) * 0.5f * static_cast<float>(pixelHeight), view.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPoint) const {
    return Vector3(CameraToWorld() * Vector4(ViewPointAt(ScreenToNdc(screenPoint), screenPoint.z), 1.0f));
}

Matrix4 Camera::ViewMatrix() const {
    // A rigid inverse written out: cheaper than a general inverse and without its rounding.
    const Transform& transform = GetTransform();
    // Undoes CameraToWorld in reverse order: first the move, then the rotation. The conjugate is
    // the inverse only for a unit quaternion.
    return glm::mat4_cast(glm::conjugate(transform.Rotation())) * glm::translate(Matrix4(1.0f), -transform.Position());
}

Matrix4 Camera::ProjectionMatrix() const {
    // Left-handed view space (+Z in front) into OpenGL's clip space with depth −1..1.
    return glm::perspectiveLH_NO(fieldOfView * Math::Deg2Rad, Aspect(), nearClipPlane, farClipPlane);
}

Matrix4 Camera::CameraToWorld() const {
    const Transform& transform = GetTransform();
    return glm::translate(Matrix4(1.0f), transform.Position()) * glm::mat4_cast(transform.Rotation());
}

Vector3 Camera::ViewPointAt(const Vector2& ndc, float depth) const {
    // Half the frustum's height at this depth: 60 degrees at depth 10 give tan(30°) * 10 = 5.77,
    // and at 720 x 1280 pixels a half width of 5.77 * 0.5625 = 3.25.
    float halfHeight = std::tan(0.5f * fieldOfView * Math::Deg2Rad) * depth;
    return {ndc.x * halfHeight * Aspect(), ndc.y * halfHeight, depth};
}

Vector2 Camera::ScreenToNdc(const Vector3& screenPoint) const {
    return {2.0f * screenPoint.x / static_cast<float>(pixelWidth) - 1.0f,
            2.0f * screenPoint.y / static_cast<float>(pixelHeight) - 1.0f};
}

Camera* Camera::Main() {
    // A main camera on an inactive object is passed over, so a later one in the list can still be
    // chosen.
    for (Camera* camera : EnabledCameras().Items())
        if (camera->isMain && camera->GetGameObject().ActiveInHierarchy())
            return camera;
    return nullptr;
}

bool Camera::MainPointerRay(const Vector2& screenPoint, Ray& ray, float& maxDistance) {
    const Camera* camera = Main();
    if (!camera)
        return false;
    ray = camera->ScreenPointToRay(Vector3(screenPoint, 0.0f));
    maxDistance = camera->farClipPlane;
    return true;
}

void Camera::OnEnable() { EnabledCameras().Add(this, listed); }

void Camera::OnDisable() { EnabledCameras().Remove(this, listed); }

} // namespace quill
