// The player's trace, played through the scripted pointer on a loaded 4-point open shape.
#include "game/tracing/PlayerDrawController.h"

#include "engine/physics/Collider.h"
#include "game/levels/ShapeReferee.h"
#include "game/shapes/ShapeRenderer.h"
#include "game/tracing/Edge.h"
#include "game/tracing/TracingTestSupport.h"
#include "support/EventRecorder.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

using testing_tracing::OneShapeLevel;
using testing_tracing::TracingGame;

constexpr float Near = 1e-3f; // a world point survives the trip through screen pixels this closely

#define EXPECT_POINT_NEAR(actual, expected)                                                                            \
    EXPECT_LT(Math::Distance((actual), (expected)), Near) << Math::ToText(actual) << " vs " << Math::ToText(expected)

class PlayerDrawControllerTest : public ::testing::Test {
protected:
    TracingGame play{GameSettings{OneShapeLevel(4)}};
    LevelShape* shape = nullptr;
    PlayerDrawController* tracer = nullptr;
    ShapeRenderer* trail = nullptr;

    void SetUp() override {
        shape = play.Load();
        ASSERT_NE(shape, nullptr);
        ASSERT_EQ(shape->ShapeCreator->GetPoints().size(), 4u);
        tracer = shape->PlayerDrawController;
        trail = tracer->playerShapeRenderer;
    }

    /// A point `distance` units outside the middle of outline edge from → from + 1, off the band
    /// (outlines run anticlockwise, so outside is on the right).
    Vector3 BesideEdge(int from, float distance) const {
        Vector3 direction = Math::Normalize(play.Outline(from + 1) - play.Outline(from));
        Vector3 point = play.Along(from, 0.5f) + Vector3(direction.y, -direction.x, 0.0f) * distance;
        EXPECT_FALSE(shape->Edge->GetGameObject().GetComponent<EdgeCollider2D>()->OverlapPoint({point.x, point.y}));
        return point;
    }
};

TEST_F(PlayerDrawControllerTest, TheTipFollowsTheFingerForwardOnlyCornerByCornerToTheLastPoint) {
    EventRecorder events;
    play.Press(play.Outline(0));
    ASSERT_EQ(events.Count("onShapeEnter"), 1) << events.Dump();

    // First edge: a finger far off the outline still drives the tip along the edge.
    play.MoveTo(BesideEdge(0, 2.0f));
    EXPECT_POINT_NEAR(trail->GetPoint(1), play.Along(0, 0.5f));
    ASSERT_TRUE(tracer->PlayerTouchEffect->ActiveSelf());
    EXPECT_POINT_NEAR(tracer->PlayerTouchEffect->GetTransform().Position(), BesideEdge(0, 2.0f));
    // ... but never back from the corner it heads for.
    play.MoveTo(play.Along(0, 0.25f));
    EXPECT_POINT_NEAR(trail->GetPoint(1), play.Along(0, 0.5f));
    // A finger beyond the corner puts the tip on it and counts it in the same frame.
    play.MoveTo(play.Along(0, 1.4f));
    EXPECT_EQ(trail->GetPoint(1), play.Outline(1));
    EXPECT_EQ(events.Count("onPlayerReachedPoint"), 1);
    EXPECT_EQ(events.LastArguments("onPlayerReachedPoint"), shape->Identity() + ", 1");
    EXPECT_EQ(tracer->startPoint, 1);

    // Later edges compare against the start corner: the tip follows the projection back towards
    // it and rests on it while the projection lies behind it.
    play.MoveTo(play.Along(1, 0.6f));
    ASSERT_EQ(trail->GetNumPoints(), 3);
    EXPECT_POINT_NEAR(trail->GetPoint(2), play.Along(1, 0.6f));
    play.MoveTo(play.Along(1, 0.3f));
    EXPECT_POINT_NEAR(trail->GetPoint(2), play.Along(1, 0.3f));
    play.MoveTo(play.Along(1, -0.4f));
    EXPECT_EQ(trail->GetPoint(2), play.Outline(1));

    play.MoveTo(play.Along(1, 1.5f));
    play.MoveTo(play.Along(2, 1.5f));
    EXPECT_EQ(events.LastArguments("onPlayerReachedPoint"), shape->Identity() + ", 3");
    EXPECT_EQ(tracer->startPoint, 3);

    // Finished: nothing moves or is raised any more and the touch effect is gone.
    play.MoveTo(play.Along(2, 0.5f));
    play.MoveTo(play.Outline(0));
    EXPECT_EQ(events.Count("onPlayerReachedPoint"), 3);
    EXPECT_EQ(trail->GetNumPoints(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(trail->GetPoint(i), play.Outline(i)) << i;
    EXPECT_FALSE(tracer->PlayerTouchEffect->ActiveSelf());
}

TEST_F(PlayerDrawControllerTest, LiftingTheFingerPausesTheTraceAndAPressAwayFromTheStartGoesOnFromThere) {
    EventRecorder events;
    play.Press(play.Outline(0));
    play.MoveTo(play.Along(0, 1.4f));
    ASSERT_EQ(tracer->startPoint, 1);

    play.Release();
    EXPECT_TRUE(tracer->canDraw);
    EXPECT_FALSE(tracer->PlayerTouchEffect->ActiveSelf());

    // On the outline, but far from the start point: no enter, and the trace goes on at once.
    ASSERT_GT(Math::Distance(play.Along(1, 0.5f), play.Outline(0)), 0.5f);
    play.Press(play.Along(1, 0.5f));
    EXPECT_EQ(events.Count("onShapeEnter"), 1);
    EXPECT_POINT_NEAR(trail->GetPoint(2), play.Along(1, 0.5f));
}

TEST_F(PlayerDrawControllerTest, LeavingTheOutlineStopsTheTraceAndAnyShapeExitFailureResetsItToTheStart) {
    EventRecorder events;
    play.Press(play.Outline(0));
    play.MoveTo(play.Along(0, 1.4f));
    play.MoveTo(play.Along(1, 0.5f));
    shape->HasStarted = true; // as the referee does on the first enter

    play.MoveTo(BesideEdge(1, 2.0f));
    ASSERT_EQ(events.Count("onShapeExit"), 1) << events.Dump();
    EXPECT_FALSE(tracer->canDraw);
    EXPECT_EQ(tracer->startPoint, 1);
    ASSERT_EQ(trail->GetNumPoints(), 3);

    // Another shape's failures: the chaser winning changes nothing, leaving an outline resets.
    LevelShape* other = play.game.Fixture().CreateObject("OtherShape")->AddComponent<LevelShape>();
    ShapeReferee::onLevelShapeFailed.Raise(other, LevelFailureReason::AIWon);
    EXPECT_EQ(trail->GetNumPoints(), 3);
    ShapeReferee::onLevelShapeFailed.Raise(other, LevelFailureReason::ShapeExit);
    EXPECT_EQ(trail->GetPoints(), std::vector<Vector3>({play.Outline(0), play.Outline(0)}));
    EXPECT_EQ(tracer->startPoint, 0);
    EXPECT_FALSE(tracer->canDraw);

    // The trace starts over from the start point.
    play.Release();
    play.Press(play.Outline(0));
    EXPECT_EQ(events.Count("onShapeEnter"), 2);
    play.MoveTo(play.Along(0, 0.5f));
    EXPECT_POINT_NEAR(trail->GetPoint(1), play.Along(0, 0.5f));
}

TEST(PlayerDrawControllerBetweenTest, APointLiesBetweenTwoOthersOnlyStrictlyInside) {
    const Vector3 a{0, 0, 0}, b{2, 0, 0};
    struct Case {
        Vector3 c;
        bool between;
    };
    for (Case test : {Case{{1, 0, 0}, true}, Case{{3, 0, 0}, false}, Case{{-1, 0, 0}, false}, Case{a, false},
                      Case{b, false}, Case{{1, 5, 0}, true}})
        EXPECT_EQ(PlayerDrawController::isPositionBetweenTwoPoints(test.c, a, b), test.between) << Math::ToText(test.c);
    EXPECT_FALSE(PlayerDrawController::isPositionBetweenTwoPoints({1, 0, 0}, a, a));
}

} // namespace
} // namespace quill
