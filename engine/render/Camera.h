// Camera: a perspective camera looking along its +Z axis (left-handed: +X right, +Y up). Screen
// points are pixels with (0, 0) at the bottom left; a screen ray starts on the near plane.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/math/Ray.h"

namespace quill {

class Camera : public Component {
public:
    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor = Color::Black();
    /// The camera that picks and renders the game; set by the scene.
    bool isMain = false;

    /// Size of the target in pixels (the window or the offscreen image).
    void SetPixelSize(int width, int height);
    int PixelWidth() const { return pixelWidth; }
    int PixelHeight() const { return pixelHeight; }
    float Aspect() const { return static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight); }

    /// The ray from the near plane through the screen point (x, y in pixels; z ignored).
    Ray ScreenPointToRay(const Vector3& screenPoint) const;
    /// Pixels (x, y) and the depth along the view axis (z) of a world point.
    Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;
    /// The world point at pixels (x, y) and depth z along the view axis.
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;

    /// The world-to-view matrix (view space is left-handed, +Z forward).
    Matrix4 ViewMatrix() const;
    /// The projection to clip space (OpenGL conventions, depth −1..1).
    Matrix4 ProjectionMatrix() const;

    /// The first enabled main camera of an active object, or null.
    static Camera* Main();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int pixelWidth = 720;
    int pixelHeight = 1280;
};

} // namespace quill
