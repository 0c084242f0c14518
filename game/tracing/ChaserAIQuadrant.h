// ChaserAIQuadrant: the chaser's movement logic on one level shape. Its tuning fields and its
// progress are here; the run along the waypoints arrives with tracing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <cstdint>

namespace quill {

class LevelShape;
class Waypoint;

class ChaserAIQuadrant : public Component {
public:
    static inline Event<LevelShape*> onChaserStart{"onChaserStart"};
    static inline Event<LevelShape*, Waypoint*> onChaserTargetWaypoint{"onChaserTargetWaypoint"};

    /// Scene units per second along the outline.
    float MovementSpeed = 2.0f;
    /// Range of the random start delay, seconds.
    float MinStartDelay = 3.0f;
    float MaxStartDelay = 5.0f;
    /// When greater than 0, the chaser resumes at once with waypoints 0 to this index already run.
    int32_t JumpToWaypointIndex = 0;

    /// Index of the waypoint the chaser heads for.
    int32_t targetWaypointIndex = 0;

    /// clamp((targetWaypointIndex − 1) / (number of waypoints − 1), 0, 1).
    float GetCompletionPercentage() const;

protected:
    void Awake() override;

private:
    LevelShape* levelShape = nullptr;
};

} // namespace quill
