/*
 * Turns pointer events on the outline's collider into shape enter and exit events. A press counts
 * only near the start waypoint, and leaving counts only once the shape has started and the pointer
 * is still held. Both distances are read from the remote settings when the game state is ready,
 * with the current field values as fallback.
 */
#include "game/tracing/Edge.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/services/RemoteSettings.h"
#include "game/frame/GameManager.h"
#include "game/tracing/TouchController.h"
#include "game/tracing/Waypoint.h"

namespace quill {

void Edge::OnEnable() { Listen(GameManager::onGameStateReady, &Edge::OnGameStateReady); }

void Edge::Start() {
    if (auto* collider = GetGameObject().GetComponent<EdgeCollider2D>())
        collider->edgeRadius = colliderRadius;
}

void Edge::OnGameStateReady() {
    RemoteSettings& settings = RemoteSettings::Current();
    colliderRadius = settings.GetFloat("Edge_ColliderRadius", colliderRadius);
    minimumDistanceToStartPoint = settings.GetFloat("Player_MinimumDistanceToStartPoint", minimumDistanceToStartPoint);
}

void Edge::OnPointerDown() {
    if (!IsActiveAndEnabled() || !CurrentLevelShape)
        return;
    const Waypoint* start = LevelShapeHandle::StartWaypoint(*CurrentLevelShape);
    if (!start)
        return;
    // The touch is asked for at the shape's own depth, so that a difference in z does not add to
    // the distance below.
    const float z = LevelShapeHandle::Depth(*CurrentLevelShape);
    std::optional<Vector3> touch;
    if (TouchController::Instance)
        touch = TouchController::Instance->GetCurrentTouchPosition(z);
    const Vector3 point = touch.value_or(Vector3(0.0f, 0.0f, 0.0f));
    // Strictly closer: with a limit of 0.5, a press 0.4 away enters and one exactly 0.5 away does
    // not.
    if (Math::Distance(point, start->GetTransform().Position()) < minimumDistanceToStartPoint &&
        onShapeEnter.HasHandlers())
        onShapeEnter.Raise(CurrentLevelShape);
}

void Edge::OnPointerExit() {
    if (!IsActiveAndEnabled() || !CurrentLevelShape)
        return;
    if (LevelShapeHandle::HasStarted(*CurrentLevelShape) && Input::GetPointer() && onShapeExit.HasHandlers())
        onShapeExit.Raise(CurrentLevelShape);
}

} // namespace quill
