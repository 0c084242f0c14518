// ChaserAIQuadrant: the deciding half of a level shape's chaser. Once the shape is loaded it
// waits a random start delay (or resumes at once after a reload), then picks one waypoint after
// another as the target its drawing half runs to, until the End waypoint has been hit.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/frame/LevelHandles.h"

#include <cstdint>
#include <vector>

namespace quill {

class ChaserDrawController;
class Waypoint;

class ChaserAIQuadrant : public Component {
public:
    /// The start delay is over and the game is not paused; raised just before the first target.
    static inline Event<LevelShape*> onChaserStart{"onChaserStart"};
    /// A new target waypoint was chosen.
    static inline Event<LevelShape*, Waypoint*> onChaserTargetWaypoint{"onChaserTargetWaypoint"};

    /// Distance below which the tip counts as having hit its target; remote key
    /// "ChaserAI_MinimumDistance", read before the first frame.
    float MinimumDistance = 0.1f;
    /// Tip speed, units per second.
    float MovementSpeed = 4.0f;
    /// Range of the random start delay, seconds.
    float MinStartDelay = 5.0f;
    float MaxStartDelay = 10.0f;
    /// When greater than 0, the chaser resumes at once with waypoints 0 to this index already run.
    int32_t JumpToWaypointIndex = 0;

    // Set by the level shape template.
    LevelShape* CurrentLevelShape = nullptr;
    quill::ChaserDrawController* ChaserDrawController = nullptr;

    // Progress, from the shape's loading on.
    /// The level shape's waypoints, copied when it is loaded.
    std::vector<Waypoint*> waypoints;
    Waypoint* targetWaypoint = nullptr;
    /// Index of the waypoint the chaser heads for.
    int32_t targetWaypointIndex = 0;
    Waypoint* lastWaypointHit = nullptr;

    /// Chooses the next target and announces it; nothing once the End waypoint was hit.
    void MoveToNextWaypoint();
    /// The last waypoint hit is the End waypoint.
    bool HasReachedFinalWaypoint() const;
    const std::vector<Waypoint*>& GetWaypoints() const { return waypoints; }
    /// clamp((targetWaypointIndex − 1) / (number of waypoints − 1), 0, 1); 0 with fewer than two.
    float GetCompletionPercentage() const;

protected:
    void OnEnable() override;
    void Start() override;

private:
    void OnLevelShapeLoaded(LevelShape* levelShape);
    void OnChaserWaypointHit(LevelShape* levelShape, Waypoint* waypoint);
    Sequence ExecuteStartSequence();
};

} // namespace quill
