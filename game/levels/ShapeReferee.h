// ShapeReferee: the verdicts on one level shape (started, completed, failed), drawn from the
// events of the outline collider, the player's trace, the shape filler and the chaser. Every live
// shape carries one; the handlers without an identity check relay their event once per live
// referee, and the handlers of the verdicts compare the shape themselves.
#pragma once

#include "engine/core/Component.h"
#include "game/frame/GameEvents.h"

#include <cstdint>

namespace quill {

class LevelShape;
class ProceduralShapeCreator;
class Waypoint;

/// onLevelShapeStarted, onLevelShapeSuccess and onLevelShapeFailed come from ShapeRefereeEvents.
class ShapeReferee : public Component, public ShapeRefereeEvents {
public:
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
