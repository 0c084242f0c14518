/*
 * Moves the object between two stored poses, either gliding or at once. SetTarget only records the
 * target and marks the state Moving; Update then does the work frame by frame until both position
 * and rotation are within tolerance. Both routes end in PlaceOnTarget, so the final pose is exact,
 * and both raise the start event before the completion event.
 */
#include "game/world/CameraScroll.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace quill {

using Target = CameraScroll::CameraScrollTargetEnum;
using State = CameraScroll::CameraScrollStateEnum;

const char* ToString(CameraScroll::CameraScrollTargetEnum target) {
    switch (target) {
    case Target::MainMenu: return "MainMenu";
    case Target::Gameplay: return "Gameplay";
    }
    return "?";
}

const char* ToString(CameraScroll::CameraScrollStateEnum state) {
    switch (state) {
    case State::Complete: return "Complete";
    case State::Moving: return "Moving";
    }
    return "?";
}

void CameraScroll::SetTarget(CameraScrollTargetEnum target) {
    CameraScrollTarget = target;
    // Set before the event, so a handler that places the camera at once is not overruled
    // afterwards.
    CameraScrollState = State::Moving;
    if (onCameraScrollStarted.HasHandlers())
        onCameraScrollStarted.Raise(target);
}

void CameraScroll::SetTargetWithoutAnimation(CameraScrollTargetEnum target) {
    CameraScrollTarget = target;
    // Raised before the move, so handlers still see the old pose.
    if (onCameraScrollStarted.HasHandlers())
        onCameraScrollStarted.Raise(target);
    PlaceOnTarget();
    CameraScrollState = State::Complete;
    if (onCameraScrollComplete.HasHandlers())
        onCameraScrollComplete.Raise(target);
}

Vector3 CameraScroll::GetTargetPosition() const {
    switch (CameraScrollTarget) {
    case Target::MainMenu: return mainMenuPosition;
    case Target::Gameplay: return gameplayPosition;
    }
    return Vector3(0.0f);
}

Quaternion CameraScroll::GetTargetRotation() const {
    switch (CameraScrollTarget) {
    case Target::MainMenu: return mainMenuRotation;
    case Target::Gameplay: return gameplayRotation;
    }
    return Math::Identity();
}

bool CameraScroll::HasReachedTargetRotation(const Quaternion& rotation) const {
    // Compared as rotations rather than as Euler triples, so that a pose near 0° is reached from
    // either side of the 0/360 seam.
    if (CameraScrollTarget != Target::MainMenu && CameraScrollTarget != Target::Gameplay)
        return false;
    return Math::Angle(GetTransform().Rotation(), rotation) < ArrivalAngle;
}

void CameraScroll::Update() {
    if (!CanMove())
        return;
    Transform& transform = GetTransform();
    // A rate of 2 and a frame of 0.05 s cover 0.1 of the remaining way: 10 units shrink to 9, then
    // 8.1. The clamp keeps a long frame from overshooting.
    const float t = Math::Clamp01(scrollDuration * Time::deltaTime());
    const Vector3 position = GetTargetPosition();
    transform.SetPosition(transform.Position() + (position - transform.Position()) * t);
    const Quaternion rotation = GetTargetRotation();
    transform.SetRotation(Math::Lerp(transform.Rotation(), rotation, t));
    // Steps shrink with the distance left, so arrival needs a tolerance and a final snap.
    if (Math::Distance(transform.Position(), position) < ArrivalDistance && HasReachedTargetRotation(rotation)) {
        PlaceOnTarget();
        // Complete is set before the event, so a handler can start the next glide.
        CameraScrollState = State::Complete;
        if (onCameraScrollComplete.HasHandlers())
            onCameraScrollComplete.Raise(CameraScrollTarget);
    }
}

void CameraScroll::PlaceOnTarget() {
    GetTransform().SetPosition(GetTargetPosition());
    GetTransform().SetRotation(GetTargetRotation());
}

} // namespace quill
