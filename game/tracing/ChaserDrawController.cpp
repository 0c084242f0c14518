/*
 * Grows the chaser's trail by moving its last point towards a target. A target event appends a new
 * tip at the previous waypoint, Update moves that tip until it is close enough, and the reported
 * hit makes the deciding half answer with another target. A jump plays the same exchange for
 * several waypoints within one call. The events are static and reach every listening chaser, so
 * shape events are filtered by CurrentLevelShape.
 */
#include "game/tracing/ChaserDrawController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "game/frame/GameManager.h"
#include "game/player/PowerUpSlot.h"
#include "game/shapes/ShapeRenderer.h"
#include "game/tracing/ChaserAIQuadrant.h"
#include "game/tracing/Waypoint.h"

#include <algorithm>

namespace quill {

namespace {

bool IsPlaying() { return GameManager::Instance && GameManager::Instance->IsPlaying(); }

Vector3 LocalPositionOf(const Waypoint& waypoint) { return waypoint.GetTransform().LocalPosition(); }

} // namespace

void ChaserDrawController::OnEnable() {
    Listen(ChaserAIQuadrant::onChaserStart, &ChaserDrawController::OnChaserStart);
    Listen(ChaserAIQuadrant::onChaserTargetWaypoint, &ChaserDrawController::OnChaserTargetWaypoint);
    Listen(PowerUp::onPowerUpUsed, &ChaserDrawController::OnPowerUpUsed);
    Listen(PowerUpSlot::onPowerUpFreezeAITimerComplete, &ChaserDrawController::OnPowerUpFreezeAITimerComplete);
}

bool ChaserDrawController::HasPowerUp(PowerUpTypeEnum type) const {
    return std::find(powerUps.begin(), powerUps.end(), type) != powerUps.end();
}

bool ChaserDrawController::CanDraw() const {
    if (HasPowerUp(PowerUpTypeEnum::FreezeAI) || !IsPlaying())
        return false;
    return targetWaypoint != nullptr;
}

void ChaserDrawController::Update() {
    // An empty trail has no tip: last would be -1, and GetPoint needs an index within the list.
    if (!CanDraw() || !ChaserShapeRenderer || !ChaserAIInstance || ChaserShapeRenderer->GetNumPoints() == 0)
        return;
    float speed = ChaserAIInstance->MovementSpeed;
    // With a speed of 4, SlowAI leaves 4 * 0.25 = 1 unit per second.
    if (HasPowerUp(PowerUpTypeEnum::SlowAI))
        speed *= SlowAISpeedFactor; // however often it was used
    ShapeRenderer& trail = *ChaserShapeRenderer;
    const int last = trail.GetNumPoints() - 1;
    const Vector3 target = LocalPositionOf(*targetWaypoint);
    const Vector3 tip = Math::MoveTowards(trail.GetPoint(last), target, speed * Time::deltaTime());
    trail.SetPoint(last, tip);
    UpdateChaserAIHeadEffect(tip);
    if (Math::Distance(tip, target) < ChaserAIInstance->MinimumDistance) {
        // Snapping puts the corner exactly on the waypoint; with a minimum distance of 0.1, a tip
        // 0.08 away is moved the rest of the way here.
        trail.SetPoint(last, target);
        // Both fields change before the raise: its handler reads prevTargetWaypoint to place the
        // new tip and sets targetWaypoint, which clearing it afterwards would wipe out. After the
        // End waypoint no new target follows, so CanDraw stays false.
        prevTargetWaypoint = targetWaypoint;
        targetWaypoint = nullptr;
        // The deciding half picks the next target inside this raise, so the tip moves on next frame.
        RaiseWaypointHit(prevTargetWaypoint);
    }
}

void ChaserDrawController::JumpToWaypointIndex(int waypointIndex) {
    if (waypointIndex < 0 || !ChaserAIInstance)
        return;
    // A copy: the hits below make the deciding half move on, and nothing may change the list we walk.
    const std::vector<Waypoint*> waypoints = ChaserAIInstance->GetWaypoints();
    for (size_t i = 0; i < waypoints.size() && i <= static_cast<size_t>(waypointIndex); ++i) {
        Waypoint* waypoint = waypoints[i];
        if (!waypoint)
            continue;
        prevTargetWaypoint = waypoint;
        // The hit raised below appends a tip on this same waypoint, so running over waypoints 0
        // and 1 leaves the points w0, w0, w1, w1, the last being the tip that heads for waypoint
        // 2.
        if (ChaserShapeRenderer)
            ChaserShapeRenderer->AddPoint(LocalPositionOf(*waypoint));
        UpdateChaserAIHeadEffect(LocalPositionOf(*waypoint));
        RaiseWaypointHit(waypoint);
    }
}

void ChaserDrawController::RaiseWaypointHit(Waypoint* waypoint) {
    if (onChaserWaypointHit.HasHandlers())
        onChaserWaypointHit.Raise(CurrentLevelShape, waypoint);
}

void ChaserDrawController::OnChaserStart(LevelShape* levelShape) {
    if (!levelShape || levelShape != CurrentLevelShape || !ChaserShapeRenderer)
        return;
    // A jump adds waypoint 0 to the trail itself, so no start point is added here.
    if (ChaserAIInstance && ChaserAIInstance->JumpToWaypointIndex > 0)
        return;
    if (const Waypoint* start = LevelShapeHandle::StartWaypoint(*levelShape))
        ChaserShapeRenderer->AddPoint(LocalPositionOf(*start));
}

void ChaserDrawController::OnChaserTargetWaypoint(LevelShape* levelShape, Waypoint* waypoint) {
    if (!waypoint || !levelShape || levelShape != CurrentLevelShape || !ChaserShapeRenderer)
        return;
    ShapeRenderer& trail = *ChaserShapeRenderer;
    if (auto* renderer = trail.GetGameObject().GetComponent<MeshRenderer>(); renderer && !renderer->IsEnabled())
        renderer->SetEnabled(true);
    // The old tip stays behind as a fixed corner, and the appended point becomes the one Update
    // moves.
    trail.AddPoint();
    // The new tip starts where the last run ended (or on the start point for the first run).
    if (prevTargetWaypoint)
        trail.SetPoint(trail.GetNumPoints() - 1, LocalPositionOf(*prevTargetWaypoint));
    else if (trail.GetNumPoints() >= 2)
        trail.SetPoint(1, trail.GetPoint(0));
    targetWaypoint = waypoint;
}

void ChaserDrawController::OnPowerUpUsed(PowerUp* powerUp) {
    // Every chaser alive when a power-up is used is affected, whichever shape is being traced.
    if (powerUp)
        powerUps.push_back(powerUp->PowerUpType);
}

void ChaserDrawController::OnPowerUpFreezeAITimerComplete() {
    // Only one entry goes per finished timer: after two FreezeAI uses the chaser stays frozen
    // until the second completion.
    auto frozen = std::find(powerUps.begin(), powerUps.end(), PowerUpTypeEnum::FreezeAI);
    if (frozen != powerUps.end())
        powerUps.erase(frozen);
}

void ChaserDrawController::UpdateChaserAIHeadEffect(const Vector3& position) {
    // Outside play an inactive effect stays hidden but is still moved, so it is already in place
    // when it is shown.
    ShowChaserAIHeadEffect();
    if (ChaserAIHeadEffect)
        ChaserAIHeadEffect->GetTransform().SetLocalPosition(position);
}

void ChaserDrawController::ShowChaserAIHeadEffect() {
    if (ChaserAIHeadEffect && !ChaserAIHeadEffect->ActiveSelf() && IsPlaying())
        ChaserAIHeadEffect->SetActive(true);
}

void ChaserDrawController::HideChaserAIHeadEffect() {
    if (ChaserAIHeadEffect && ChaserAIHeadEffect->ActiveSelf())
        ChaserAIHeadEffect->SetActive(false);
}

} // namespace quill
