/*
 * Picks the chaser's targets one at a time. Loading its shape resets the progress, then either
 * starts a random delay or has the drawing half jump ahead at once. From there the two halves
 * drive each other through events: a target announced here sends the trail's tip off, and the hit
 * reported back leads to the next target, until the End waypoint was the last one hit.
 */
#include "game/tracing/ChaserAIQuadrant.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/math/Math.h"
#include "engine/services/RemoteSettings.h"
#include "game/frame/GameEvents.h"
#include "game/frame/GameManager.h"
#include "game/tracing/ChaserDrawController.h"
#include "game/tracing/Waypoint.h"

namespace quill {

void ChaserAIQuadrant::OnEnable() {
    Listen(LevelQuadrantEvents::onLevelShapeLoaded, &ChaserAIQuadrant::OnLevelShapeLoaded);
    Listen(ChaserDrawController::onChaserWaypointHit, &ChaserAIQuadrant::OnChaserWaypointHit);
}

void ChaserAIQuadrant::Start() {
    MinimumDistance = RemoteSettings::Current().GetFloat("ChaserAI_MinimumDistance", MinimumDistance);
}

void ChaserAIQuadrant::OnLevelShapeLoaded(LevelShape* levelShape) {
    if (!levelShape || levelShape != CurrentLevelShape)
        return;
    waypoints = LevelShapeHandle::Waypoints(*levelShape);
    lastWaypointHit = nullptr;
    targetWaypoint = nullptr;
    // With index 1, GetCompletionPercentage reads 0 while the start delay runs.
    targetWaypointIndex = 1;
    if (JumpToWaypointIndex <= 0)
        StartSequence(ExecuteStartSequence());
    else if (ChaserDrawController)
        ChaserDrawController->JumpToWaypointIndex(JumpToWaypointIndex);
}

Sequence ChaserAIQuadrant::ExecuteStartSequence() {
    // The delay runs on game time whatever the state; one that ends while paused is followed by
    // a fresh one, so the chaser never starts behind a panel.
    for (;;) {
        co_await Wait(Random::Range(MinStartDelay, MaxStartDelay));
        if (!GameManager::Instance || !GameManager::Instance->IsPaused())
            break;
    }
    // Must come before the first target: the drawing half answers by putting the start point on
    // the trail, and the first tip is copied from that point.
    if (onChaserStart.HasHandlers())
        onChaserStart.Raise(CurrentLevelShape);
    MoveToNextWaypoint();
}

void ChaserAIQuadrant::MoveToNextWaypoint() {
    if (HasReachedFinalWaypoint())
        return;
    const int32_t count = static_cast<int32_t>(waypoints.size());
    // The trail begins at waypoint 0, so the first target is 1; with 4 waypoints the index then
    // goes to 2 and 3 and stays at 3.
    int32_t index = 1;
    if (targetWaypoint)
        index = targetWaypointIndex + 1 < count ? targetWaypointIndex + 1 : targetWaypointIndex;
    if (index < 0 || index >= count)
        return;
    targetWaypointIndex = index;
    targetWaypoint = waypoints[static_cast<size_t>(index)];
    if (onChaserTargetWaypoint.HasHandlers())
        onChaserTargetWaypoint.Raise(CurrentLevelShape, targetWaypoint);
}

bool ChaserAIQuadrant::HasReachedFinalWaypoint() const {
    return lastWaypointHit && lastWaypointHit->RoleType == Waypoint::RoleTypeEnum::End;
}

float ChaserAIQuadrant::GetCompletionPercentage() const {
    const int32_t count = static_cast<int32_t>(waypoints.size());
    if (count < 2)
        return 0.0f;
    // With 5 waypoints, heading for index 1 gives 0 / 4 = 0 and heading for index 4 gives 3 / 4 =
    // 0.75.
    return Math::Clamp01(static_cast<float>(targetWaypointIndex - 1) / static_cast<float>(count - 1));
}

void ChaserAIQuadrant::OnChaserWaypointHit(LevelShape* levelShape, Waypoint* waypoint) {
    if (!CurrentLevelShape || !levelShape || levelShape != CurrentLevelShape)
        return;
    // Stored first, because MoveToNextWaypoint checks it to stop after the End waypoint.
    lastWaypointHit = waypoint;
    MoveToNextWaypoint();
}

} // namespace quill
