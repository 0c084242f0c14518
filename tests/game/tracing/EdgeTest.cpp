// The outline's touch band: when a press enters the shape and when the held finger leaves it.
#include "game/tracing/Edge.h"

#include "engine/physics/Collider.h"
#include "game/shapes/ShapeRenderer.h"
#include "game/tracing/PlayerDrawController.h"
#include "game/tracing/TracingTestSupport.h"
#include "support/EventRecorder.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

using testing_tracing::OneShapeLevel;
using testing_tracing::TracingGame;

class EdgeTest : public ::testing::Test {
protected:
    TracingGame play{GameSettings{OneShapeLevel(4)}};
    LevelShape* shape = nullptr;

    void SetUp() override {
        shape = play.Load();
        ASSERT_NE(shape, nullptr);
    }
    /// A point well off the band, outside the middle of the first edge (outlines run
    /// anticlockwise, so outside is on the right).
    Vector3 OffTheBand() const {
        Vector3 direction = Math::Normalize(play.Outline(1) - play.Outline(0));
        Vector3 point = play.Along(0, 0.5f) + Vector3(direction.y, -direction.x, 0.0f) * 2.0f;
        EXPECT_FALSE(shape->Edge->GetGameObject().GetComponent<EdgeCollider2D>()->OverlapPoint({point.x, point.y}));
        return point;
    }
};

TEST_F(EdgeTest, TheSensorGivesItsRadiusToTheCollider) {
    auto* collider = shape->Edge->GetGameObject().GetComponent<EdgeCollider2D>();
    EXPECT_EQ(collider->edgeRadius, shape->Edge->colliderRadius);
    EXPECT_EQ(collider->points.size(), 4u);
}

TEST_F(EdgeTest, APressOnTheOutlineFarFromTheStartEntersNothingAndTracingCannotBegin) {
    EventRecorder events;
    ASSERT_GT(Math::Distance(play.Outline(1), play.Outline(0)), shape->Edge->minimumDistanceToStartPoint);
    play.Press(play.Outline(1));
    play.MoveTo(play.Along(0, 0.5f));
    EXPECT_EQ(events.Count("onShapeEnter"), 0);
    EXPECT_EQ(shape->PlayerDrawController->playerShapeRenderer->GetPoint(1), play.Outline(0));
}

TEST_F(EdgeTest, LeavingTheBandBeforeTheShapeHasStartedRaisesNothing) {
    EventRecorder events;
    play.Press(play.Outline(0));
    EXPECT_EQ(events.LastArguments("onShapeEnter"), shape->Identity());
    ASSERT_FALSE(shape->HasStarted);
    play.MoveTo(OffTheBand());
    EXPECT_EQ(events.Count("onShapeExit"), 0);
}

TEST_F(EdgeTest, OnceStartedOnlyTheHeldFingerLeavingTheBandExitsAndAPressAtTheStartEntersAgain) {
    EventRecorder events;
    play.Press(play.Outline(0));
    shape->HasStarted = true; // as the referee does on the first enter
    // Lifting the finger on the band raises nothing, nor does the band reporting the pointer
    // gone while the finger is up (as a hovering mouse would).
    play.Release();
    shape->Edge->OnPointerExit();
    EXPECT_EQ(events.Count("onShapeExit"), 0);

    play.Press(play.Outline(0));
    EXPECT_EQ(events.Count("onShapeEnter"), 2);
    play.MoveTo(OffTheBand());
    EXPECT_EQ(events.Count("onShapeExit"), 1);
    EXPECT_EQ(events.LastArguments("onShapeExit"), shape->Identity());
    play.Release();
    play.Press(play.Outline(0));
    EXPECT_EQ(events.Count("onShapeEnter"), 3);
}

} // namespace
} // namespace quill
