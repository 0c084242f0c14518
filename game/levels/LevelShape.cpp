/*
 * Takes a shape from creation to explosion, driven mostly by events. Start() settles the type and
 * orders the drawing; the creator's completion event then brings waypoints, chaser values and the
 * loaded announcement. Later the referee's success event triggers the explosion, while on moving
 * levels Update() can report the shape as lost. These events reach every listening shape, so
 * handlers that concern a single shape compare the sender first. The quadrant must have set ID,
 * type and point count before Start() runs.
 */
#include "game/levels/LevelShape.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/frame/GameManager.h"
#include "game/levels/Level.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelQuadrant.h"
#include "game/levels/ShapeReferee.h"
#include "game/shapes/ExplodeShape.h"
#include "game/shapes/ProceduralShapeCreator.h"
#include "game/tracing/ChaserAIQuadrant.h"
#include "game/tracing/PlayerDrawController.h"
#include "game/tracing/TraceDirectionEffect.h"
#include "game/tracing/Waypoint.h"

namespace quill {

namespace {

Level* CurrentLevel() { return LevelController::Instance ? LevelController::Instance->CurrentLevel : nullptr; }

} // namespace

void LevelShape::OnEnable() {
    Listen(ShapeReferee::onLevelShapeStarted, &LevelShape::OnLevelShapeStarted);
    Listen(ShapeReferee::onLevelShapeSuccess, &LevelShape::OnLevelShapeSuccess);
    Listen(ProceduralShapeCreator::onDrawShapeComplete, &LevelShape::OnDrawShapeComplete);
}

void LevelShape::Start() {
    Level* level = CurrentLevel();
    // Fetched first because MovementSpeed() reads this config; while it is null the speed is 0 and
    // the shape stays still.
    currentLevelConfig = level ? level->LevelConfig : nullptr;
    if (MovementSpeed() > 0.0f) {
        Vector3 position = GetTransform().Position();
        GetTransform().SetPosition({position.x, position.y, MovingStartDepth});
    }
    FixShapeType();
    // Drawn after FixShapeType() so the closed and filled flags are already set. Shape 2 in level
    // 7 passes 9, and a reloaded shape keeps its ID, so it passes the same number again.
    if (ShapeCreator)
        ShapeCreator->DrawShape(ID + CurrentLevelID());
}

// Settles how the shape is won: ShapeReferee accepts an open shape at its last traced point, but
// makes a closed one wait for a touch on its fill.
void LevelShape::FixShapeType() {
    if (!ShapeCreator)
        return;
    // Two points enclose no area, so the requested type is overridden. A filled successor reduced
    // to 2 points thus becomes a line to trace, and its tracing objects stay active.
    if (ShapeCreator->PointsCount <= 2) {
        LevelShapeType = LevelShapeTypeEnum::Open;
        return;
    }
    switch (LevelShapeType) {
    case LevelShapeTypeEnum::Filled:
        // A filled shape is completed by a touch only: nothing to trace, no hint.
        ShapeCreator->ClosedShape = true;
        ShapeCreator->FilledShape = true;
        if (PlayerShapeContainer)
            PlayerShapeContainer->SetActive(false);
        if (PlayerDrawController)
            PlayerDrawController->GetGameObject().SetActive(false);
        if (TraceDirectionEffect)
            TraceDirectionEffect->GetGameObject().SetActive(false);
        break;
    case LevelShapeTypeEnum::Closed: ShapeCreator->ClosedShape = true; break;
    case LevelShapeTypeEnum::Open: break;
    }
}

void LevelShape::Update() {
    float speed = MovementSpeed();
    if (speed <= 0.0f || !GameManager::Instance || !GameManager::Instance->IsPlaying())
        return;
    // A fixed step per playing frame, not scaled by frame time.
    Vector3 position = GetTransform().Position();
    // From depth 5 with a speed of 0.5, 20 steps reach exactly -5, which is not yet below the
    // limit; the 21st step loses the shape.
    position.z -= speed;
    GetTransform().SetPosition(position);
    if (position.z < MovingLostDepth)
        ShapeReferee::onLevelShapeFailed.Raise(this, LevelFailureReason::AIWon);
}

void LevelShape::OnDrawShapeComplete(ProceduralShapeCreator* shapeCreator) {
    if (shapeCreator != ShapeCreator)
        return;
    // Waypoints come first because GetStartWaypoint() returns null until they exist. The
    // announcement comes last, so its listeners find the waypoints placed and the chaser
    // configured.
    AddWaypoints();
    InitChaserAI();
    if (TraceDirectionEffect)
        TraceDirectionEffect->StartTraceEffect();
    LevelQuadrant::onLevelShapeLoaded.Raise(this);
}

void LevelShape::AddWaypoints() {
    if (!ShapeCreator || !WaypointTemplate || !WaypointContainer)
        return;
    const std::vector<Vector3>& points = ShapeCreator->GetPoints();
    Waypoints.assign(points.size(), nullptr);
    for (size_t i = 0; i < points.size(); ++i) {
        GameObject* marker = GetScene().Instantiate(WaypointTemplate, WaypointContainer);
        marker->GetTransform().SetLocalPosition(points[i]);
        Waypoint* waypoint = marker->GetComponent<Waypoint>();
        // IDs count from 1 while the vector counts from 0: with 4 points, index 0 has ID 1 and is
        // Start, and index 3 has ID 4 and is End. ShapeReferee declares the chaser's win at the
        // End marker. A single point becomes Start only.
        waypoint->ID = static_cast<int32_t>(i) + 1;
        if (i == 0)
            waypoint->RoleType = Waypoint::RoleTypeEnum::Start;
        else if (i + 1 == points.size())
            waypoint->RoleType = Waypoint::RoleTypeEnum::End;
        Waypoints[i] = waypoint;
    }
}

void LevelShape::InitChaserAI() {
    ChaserAIQuadrant* chaser = GetGameObject().GetComponentInChildren<ChaserAIQuadrant>(true);
    Level* level = CurrentLevel();
    if (!chaser || !level || !level->ChaserAIConfig || !GameManager::Instance)
        return; // the chaser keeps its template values
    const GameManager& manager = *GameManager::Instance;
    // Speed and delays scale by different modifiers: a modifier of 1.5 turns a configured speed of
    // 2 into 3. Both delays share one factor, which preserves their proportion.
    chaser->MovementSpeed = manager.GetCurrentDifficultyModifier() * level->ChaserAIConfig->movementSpeed;
    chaser->MinStartDelay = manager.GetCurrentDifficultyRangeModifier() * level->ChaserAIConfig->minStartDelay;
    chaser->MaxStartDelay = manager.GetCurrentDifficultyRangeModifier() * level->ChaserAIConfig->maxStartDelay;
}

void LevelShape::OnLevelShapeStarted(LevelShape*) {
    // Every live shape counts as started when any shape is started.
    HasStarted = true;
}

void LevelShape::OnLevelShapeSuccess(LevelShape* levelShape) {
    if (levelShape != this)
        return;
    // Success here concerns this shape only; LevelReferee judges the level later, when an
    // explosion has finished.
    HasStarted = false;
    Explode();
}

Waypoint* LevelShape::GetStartWaypoint() const { return Waypoints.empty() ? nullptr : Waypoints[0]; }

// The handle the folders below see.

std::string ToTraceText(const LevelShape& levelShape) { return levelShape.Identity(); }

// Returns a reference to the shape's own vector, so it must not outlive the shape, and
// AddWaypoints() replaces its contents.
const std::vector<Waypoint*>& LevelShapeHandle::Waypoints(const LevelShape& levelShape) { return levelShape.Waypoints; }

Waypoint* LevelShapeHandle::StartWaypoint(const LevelShape& levelShape) { return levelShape.GetStartWaypoint(); }

bool LevelShapeHandle::HasStarted(const LevelShape& levelShape) { return levelShape.HasStarted; }

float LevelShapeHandle::Depth(const LevelShape& levelShape) { return levelShape.GetTransform().Position().z; }

void LevelShape::Explode() {
    if (ExplodeShape* explosion = GetGameObject().GetComponentInChildren<ExplodeShape>(true))
        explosion->Explode();
}

float LevelShape::MovementSpeed() const { return currentLevelConfig ? currentLevelConfig->MovementSpeed : 0.0f; }

// Falls back to 0 without a current level, so the drawing seed is then the shape's ID alone.
int32_t LevelShape::CurrentLevelID() const {
    Level* level = CurrentLevel();
    return level ? level->ID : 0;
}

} // namespace quill
