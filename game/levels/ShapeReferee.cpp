#include "game/levels/ShapeReferee.h"

#include "game/levels/LevelShape.h"
#include "game/shapes/ProceduralShapeCreator.h"
#include "game/shapes/ShapeFiller.h"
#include "game/tracing/ChaserDrawController.h"
#include "game/tracing/Edge.h"
#include "game/tracing/PlayerDrawController.h"
#include "game/tracing/Waypoint.h"

namespace quill {

void ShapeReferee::OnEnable() {
    Listen(ChaserDrawController::onChaserWaypointHit, &ShapeReferee::OnChaserWaypointHit);
    Listen(Edge::onShapeEnter, &ShapeReferee::OnShapeEnter);
    Listen(Edge::onShapeExit, &ShapeReferee::OnShapeExit);
    Listen(PlayerDrawController::onPlayerReachedPoint, &ShapeReferee::OnPlayerReachedPoint);
    Listen(ShapeFiller::onShapeFillerTouched, &ShapeReferee::OnShapeFillerTouched);
}

void ShapeReferee::OnShapeEnter(LevelShape* levelShape) {
    if (levelShape && !levelShape->HasStarted)
        onLevelShapeStarted.Raise(levelShape);
}

void ShapeReferee::OnShapeExit(LevelShape* levelShape) {
    // The edge reports exits only for started shapes while the finger is down.
    onLevelShapeFailed.Raise(levelShape, LevelFailureReason::ShapeExit);
}

void ShapeReferee::OnChaserWaypointHit(LevelShape* levelShape, Waypoint* waypoint) {
    if (waypoint && waypoint->RoleType == Waypoint::RoleTypeEnum::End)
        onLevelShapeFailed.Raise(levelShape, LevelFailureReason::AIWon);
}

void ShapeReferee::OnPlayerReachedPoint(LevelShape* levelShape, int32_t pointIndex) {
    if (!levelShape || levelShape != CurrentLevelShape || !levelShape->ShapeCreator)
        return;
    // The count includes the closing point of a closed outline, so this is the last point.
    ProceduralShapeCreator& creator = *levelShape->ShapeCreator;
    if (pointIndex + 1 != creator.PointsCount)
        return;
    if (levelShape->LevelShapeType == LevelShapeTypeEnum::Closed) {
        // A traced closed outline still waits for the touch on its fill.
        if (ShapeFiller* filler = creator.ShapeFiller.Get())
            filler->ShowFiller();
        return;
    }
    onLevelShapeSuccess.Raise(levelShape);
}

void ShapeReferee::OnShapeFillerTouched(ProceduralShapeCreator* shapeCreator) {
    if (CurrentLevelShape && shapeCreator && shapeCreator == CurrentLevelShape->ShapeCreator)
        onLevelShapeSuccess.Raise(CurrentLevelShape);
}

} // namespace quill
