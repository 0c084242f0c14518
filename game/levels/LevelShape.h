// LevelShape: one shape to complete. Its quadrant sets its number, type and class; before its
// first frame it fixes its type, has its outline drawn (seeded by its number plus the level's),
// and once drawn places its waypoints, configures its chaser from the level's chaser row and
// the difficulty, and announces that it is loaded. On moving levels it travels toward the
// viewer one fixed step per playing frame and is lost below depth −5.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectTemplate.h"
#include "game/config/LevelShapeEnums.h"
#include "game/frame/LevelHandles.h"

#include <cstdint>
#include <vector>

namespace quill {

class ChaserAIQuadrant;
class ChaserDrawController;
class Edge;
class GameObject;
class LevelConfig;
class LevelQuadrant;
class PlayerDrawController;
class ProceduralShapeCreator;
class TraceDirectionEffect;

class LevelShape : public Component {
public:
    using LevelShapeTypeEnum = quill::LevelShapeTypeEnum;
    using LevelShapeClassEnum = quill::LevelShapeClassEnum;

    /// Depth at which a moving shape appears, and below which it is lost.
    static constexpr float MovingStartDepth = 5.0f;
    static constexpr float MovingLostDepth = -5.0f;

    int32_t ID = 0;
    std::vector<Waypoint*> Waypoints;
    bool HasStarted = false;
    LevelShapeClassEnum LevelShapeClass = LevelShapeClassEnum::None;
    LevelShapeTypeEnum LevelShapeType = LevelShapeTypeEnum::Open;
    LevelQuadrant* CurrentLevelQuadrant = nullptr;

    // Set by the level shape template.
    ProceduralShapeCreator* ShapeCreator = nullptr;
    quill::Edge* Edge = nullptr;
    GameObject* PlayerShapeContainer = nullptr;
    quill::PlayerDrawController* PlayerDrawController = nullptr;
    quill::TraceDirectionEffect* TraceDirectionEffect = nullptr;
    ChaserAIQuadrant* ChaserAI = nullptr;
    quill::ChaserDrawController* ChaserDrawController = nullptr;
    ObjectTemplate WaypointTemplate;
    GameObject* WaypointContainer = nullptr;

    /// The Start marker, or null before the waypoints exist.
    Waypoint* GetStartWaypoint() const;
    /// Tells the shape's ExplodeShape to explode.
    void Explode();
    void InitChaserAI();
    void AddWaypoints();

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void OnLevelShapeStarted(LevelShape* levelShape);
    void OnLevelShapeSuccess(LevelShape* levelShape);
    void OnDrawShapeComplete(ProceduralShapeCreator* shapeCreator);
    void FixShapeType();
    float MovementSpeed() const;
    int32_t CurrentLevelID() const;

    const LevelConfig* currentLevelConfig = nullptr;
};

} // namespace quill
