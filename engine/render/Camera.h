// Camera: a perspective camera looking along its +Z axis (left-handed: +X right, +Y up). Screen
// points are pixels with (0, 0) at the bottom left; a screen ray starts on the near plane.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/math/Ray.h"

namespace quill {

class Camera : public Component {
public:
    ~Camera() override;

    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor = Color::Black();
    /// The camera that picks and renders the game; set by the scene.
    bool isMain = false;

    /// Size of the target in pixels (the window or the offscreen image); each at least 1.
    void SetPixelSize(int width, int height);
    int PixelWidth() const { return pixelWidth; }
    int PixelHeight() const { return pixelHeight; }
    float Aspect() const { return static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight); }

    /// The ray from the near plane through the screen point (x, y in pixels; z ignored).
    Ray ScreenPointToRay(const Vector3& screenPoint) const;
    /// Pixels (x, y) and the depth along the view axis (z) of a world point. A point behind the
    /// camera (z < 0) lands mirrored through the centre; one at depth 0 gives the centre.
    Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;
    /// The world point at pixels (x, y) and depth z along the view axis.
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;

    /// The world-to-view matrix (view space is left-handed, +Z forward).
    Matrix4 ViewMatrix() const;
    /// The projection to clip space (OpenGL conventions, depth −1..1).
    Matrix4 ProjectionMatrix() const;

    /// The first enabled main camera of an active object (in enable order), or null.
    static Camera* Main();
    /// The main camera's ray through the screen point (pixels) and its far clip distance; false
    /// without a main camera. The pointer events' ray source (PointerRaySource) of the game.
    static bool MainPointerRay(const Vector2& screenPoint, Ray& ray, float& maxDistance);

protected:
    /// Register and unregister the camera for Main(); overrides must call these.
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The camera's world position and rotation, without scale.
    Matrix4 CameraToWorld() const;
    /// The view-space point at normalized device coordinates `ndc` and view depth `depth`.
    Vector3 ViewPointAt(const Vector2& ndc, float depth) const;
    Vector2 ScreenToNdc(const Vector3& screenPoint) const;

    bool listed = false;
    int pixelWidth = 720;
    int pixelHeight = 1280;
};

} // namespace quill
