// ShapeReferee: the verdicts on one level shape (started, completed, failed), drawn from the
// events of the outline collider, the player's trace, the shape filler and the chaser. Every live
// shape carries one; the handlers without an identity check relay their event once per live
// referee, and the handlers of the verdicts compare the shape themselves.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <cstdint>

namespace quill {

class LevelShape;
class ProceduralShapeCreator;
class Waypoint;

enum class LevelFailureReason : int32_t { ShapeExit = 0, AIWon = 1 };
const char* ToString(LevelFailureReason reason);

class ShapeReferee : public Component {
public:
    static inline Event<LevelShape*> onLevelShapeStarted{"onLevelShapeStarted"};
    static inline Event<LevelShape*> onLevelShapeSuccess{"onLevelShapeSuccess"};
    static inline Event<LevelShape*, LevelFailureReason> onLevelShapeFailed{"onLevelShapeFailed"};

    /// The shape this referee judges; set by the level shape template.
    LevelShape* CurrentLevelShape = nullptr;

protected:
    void OnEnable() override;

private:
    void OnChaserWaypointHit(LevelShape* levelShape, Waypoint* waypoint);
    void OnShapeEnter(LevelShape* levelShape);
    void OnShapeExit(LevelShape* levelShape);
    void OnPlayerReachedPoint(LevelShape* levelShape, int32_t pointIndex);
    void OnShapeFillerTouched(ProceduralShapeCreator* shapeCreator);
};

} // namespace quill
