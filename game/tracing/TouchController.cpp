/*
 * Casts the pointer onto a z plane on request, and separately raises press and release events from
 * Update. The two paths share no state, so a position can be asked for without a preceding event.
 */
#include "game/tracing/TouchController.h"

#include "engine/input/Input.h"
#include "engine/math/Ray.h"
#include "engine/physics/PointerEvents.h"
#include "engine/render/Camera.h"
#include "game/frame/GameManager.h"

namespace quill {

std::optional<Vector3> TouchController::GetCurrentTouchPosition(float zOffset) const {
    if (PointerOverInterface::IsPointerOverInterface())
        return std::nullopt;
    const Camera* camera = Camera::Main();
    if (!camera)
        return std::nullopt;
    const Vector2 pointer = Input::pointerPosition();
    const Ray ray = camera->ScreenPointToRay(Vector3(pointer.x, pointer.y, 0.0f));
    // The plane faces along z, so the hit has the caller's depth whatever the camera's tilt.
    const Plane plane(Vector3(0.0f, 0.0f, 1.0f), Vector3(0.0f, 0.0f, zOffset));
    float enter = 0.0f;
    if (!plane.Raycast(ray, enter))
        return std::nullopt;
    return ray.GetPoint(enter);
}

void TouchController::Update() {
    // A release over the interface is skipped too, so listeners cannot count on an end after each
    // start.
    if ((GameManager::Instance && GameManager::Instance->IsPaused()) || PointerOverInterface::IsPointerOverInterface())
        return;
    const Vector2 pointer = Input::pointerPosition();
    const Vector3 screenPoint(pointer.x, pointer.y, 0.0f);
    if (Input::GetPointerDown())
        onTouchStarted.Raise(screenPoint);
    if (Input::GetPointerUp())
        onTouchEnded.Raise(screenPoint);
}

} // namespace quill
