// The chaser on a loaded shape: its start delay, its run along the waypoints, the jump of a
// reloaded shape and the SlowAI and FreezeAI power-ups.
#include "game/tracing/ChaserAIQuadrant.h"

#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "game/player/PowerUp.h"
#include "game/player/PowerUpSlot.h"
#include "game/shapes/ShapeRenderer.h"
#include "game/tracing/ChaserDrawController.h"
#include "game/tracing/TracingTestSupport.h"
#include "game/tracing/Waypoint.h"
#include "support/EventRecorder.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

using testing_tracing::NoChaserRow;
using testing_tracing::OneShapeLevel;
using testing_tracing::TracingGame;

// Simulated length of a frame in seconds. The delay checks allow a few of these as slack, since a
// start is noticed only once a whole frame has run.
constexpr double Frame = 1.0 / 60.0;

/// A chaser table whose level-1 row gives speed, shortest and longest delay.
std::string ChaserRow(const char* values) { return std::string(R"([{"id": 1, "c": ")") + values + R"("}])"; }

// The last point of the chaser's trail, which is where the chaser is now. The trail must already
// hold a point, since an empty one would ask for index -1.
Vector3 TipOf(const LevelShape& shape) {
    const ShapeRenderer& trail = *shape.ChaserDrawController->ChaserShapeRenderer;
    return trail.GetPoint(trail.GetNumPoints() - 1);
}

/// How far the tip moves in one frame.
float StepLength(TracingGame& play) {
    // Kept as a value, because the step below moves the very point it was read from.
    Vector3 before = TipOf(*play.shape);
    play.game.Step();
    return Math::Distance(TipOf(*play.shape), before);
}

// Level 1 has no row in this table, so the delay is drawn from the template's range and can be
// checked only against its two ends.
TEST(ChaserTest, WithItsTemplateValuesTheChaserStartsFiveToTenSecondsAfterLoadingAndRunsFourUnitsASecond) {
    TracingGame play(GameSettings{OneShapeLevel(4), NoChaserRow});
    EventRecorder events;
    LevelShape* shape = play.Load();
    ASSERT_NE(shape, nullptr);
    const double loadedAt = Time::timeAsDouble();
    // 700 frames are about 11.7 seconds, more than the longest delay of ten, so a chaser that
    // never starts fails here instead of hanging the test.
    ASSERT_TRUE(play.game.StepUntil([&] { return events.Count("onChaserStart") > 0; }, 700));
    const double delay = Time::timeAsDouble() - loadedAt;
    EXPECT_GE(delay, 5.0 - 1e-6);
    EXPECT_LE(delay, 10.0 + 2 * Frame);
    EXPECT_EQ(events.LastArguments("onChaserTargetWaypoint"),
              shape->Identity() + ", " + shape->Waypoints[1]->Identity());

    // The first edge must be longer than the 0.4 units run below. Otherwise the tip could turn the
    // corner, and its straight distance from waypoint 0 would no longer equal the way it has run.
    ASSERT_GT(Math::Distance(shape->Waypoints[0]->GetTransform().LocalPosition(),
                             shape->Waypoints[1]->GetTransform().LocalPosition()),
              0.6f);
    // Six frames at 4 units a second make 6 * 4 / 60 = 0.4 units. The frame that raised
    // onChaserStart adds nothing to that.
    play.game.Step(6);
    EXPECT_NEAR(Math::Distance(TipOf(*shape), shape->Waypoints[0]->GetTransform().LocalPosition()), 0.4f, 1e-4f);
    GameObject* head = shape->ChaserDrawController->ChaserAIHeadEffect;
    ASSERT_TRUE(head->ActiveSelf());
    EXPECT_EQ(head->GetTransform().LocalPosition(), TipOf(*shape));
}

TEST(ChaserTest, ADelayThatEndsWhileThePauseLastsIsFollowedByAFreshOne) {
    // Shortest and longest delay are both one second, which takes the chance out of the draw and
    // makes the total predictable.
    TracingGame play(GameSettings{OneShapeLevel(4), ChaserRow("4,1,1")});
    EventRecorder events;
    ASSERT_NE(play.Load(), nullptr);
    const double loadedAt = Time::timeAsDouble();
    GameManager::Instance->Pause();
    // The pause outlasts the first delay. That one runs out at 1.0 s while the game is still
    // paused, so another full second is waited and the start comes at about 2.0 s, not at 1.2 s
    // when play resumes.
    play.game.StepSeconds(1.2);
    GameManager::Instance->Play();
    ASSERT_TRUE(play.game.StepUntil([&] { return events.Count("onChaserStart") > 0; }, 300));
    const double delay = Time::timeAsDouble() - loadedAt;
    EXPECT_GE(delay, 2.0 - 1e-6); // summed frame steps may fall a hair short
    EXPECT_LE(delay, 2.0 + 3 * Frame);
}

TEST(ChaserTest, SlowAIQuartersTheSpeedHoweverOftenUsedAndEachFreezeAINeedsItsOwnTimerCompletion) {
    // With both delays at zero the chaser starts within a few frames, so the ten allowed below are
    // enough.
    TracingGame play(GameSettings{OneShapeLevel(4), ChaserRow("3,0,0")});
    EventRecorder events;
    ASSERT_NE(play.Load(), nullptr);
    ASSERT_TRUE(play.game.StepUntil([&] { return events.Count("onChaserStart") > 0; }, 10));
    EXPECT_NEAR(StepLength(play), 3.0f / 60.0f, 1e-5f);

    PowerUp slow(PowerUpTypeEnum::SlowAI), freeze(PowerUpTypeEnum::FreezeAI);
    // Used twice to show that the slowing does not stack: 3 units a second become 0.75, not
    // 0.1875.
    PowerUp::onPowerUpUsed.Raise(&slow);
    PowerUp::onPowerUpUsed.Raise(&slow);
    EXPECT_NEAR(StepLength(play), 0.75f / 60.0f, 1e-5f);

    // Two freezes are now pending. The first timer completion leaves one in force, so the tip
    // still stands still; the second lets it run again, at the slowed 0.75 because the slowing
    // outlives the freeze.
    PowerUp::onPowerUpUsed.Raise(&freeze);
    PowerUp::onPowerUpUsed.Raise(&freeze);
    EXPECT_EQ(StepLength(play), 0.0f);
    PowerUpSlot::onPowerUpFreezeAITimerComplete.Raise();
    EXPECT_EQ(StepLength(play), 0.0f);
    PowerUpSlot::onPowerUpFreezeAITimerComplete.Raise();
    EXPECT_NEAR(StepLength(play), 0.75f / 60.0f, 1e-5f);
}

TEST(ChaserTest, TheChaserRunsEveryWaypointToTheEndAndThenStops) {
    // At 40 units a second the tip covers about 0.67 units a frame, so the whole outline fits into
    // the 120 frames allowed below.
    TracingGame play(GameSettings{OneShapeLevel(4), ChaserRow("40,0,0")});
    EventRecorder events;
    LevelShape* shape = play.Load();
    ASSERT_NE(shape, nullptr);
    ChaserAIQuadrant* chaser = shape->ChaserAI;
    std::vector<int32_t> targets;
    std::vector<float> completion;
    // Declared after the two vectors and therefore destroyed before them, as its handler writes to
    // both by reference.
    Subscriptions probe;
    probe.Add(ChaserAIQuadrant::onChaserTargetWaypoint, [&](LevelShape*, Waypoint* waypoint) {
        targets.push_back(waypoint->ID);
        // Read inside the event, so each value is the completion at the moment the new target is
        // announced.
        completion.push_back(chaser->GetCompletionPercentage());
    });
    ASSERT_TRUE(play.game.StepUntil([&] { return chaser->HasReachedFinalWaypoint(); }, 120)) << events.Dump();
    // Half a second more, so that any target or hit raised after the end would spoil the counts
    // below.
    play.game.Step(30);

    // Waypoint IDs start at 1, so these are indices 1 to 3. The chaser starts on index 0 and never
    // heads for it. With three edges to run, completion at each announcement is 0, 1/3 and 2/3.
    EXPECT_EQ(targets, (std::vector<int32_t>{2, 3, 4}));
    ASSERT_EQ(completion.size(), 3u);
    EXPECT_FLOAT_EQ(completion[0], 0.0f);
    EXPECT_FLOAT_EQ(completion[1], 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(completion[2], 2.0f / 3.0f);
    // One hit for each waypoint run to. The starting waypoint raises none here, unlike in the jump
    // of a reloaded shape.
    EXPECT_EQ(events.Count("onChaserWaypointHit"), 3);
    EXPECT_EQ(events.LastArguments("onChaserWaypointHit"), shape->Identity() + ", " + shape->Waypoints[3]->Identity());
    // The trail lies on the waypoints and ends on the End waypoint.
    const ShapeRenderer& trail = *shape->ChaserDrawController->ChaserShapeRenderer;
    ASSERT_EQ(trail.GetNumPoints(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(trail.GetPoint(i), shape->Waypoints[static_cast<size_t>(i)]->GetTransform().LocalPosition()) << i;
    EXPECT_TRUE(trail.GetGameObject().GetComponent<MeshRenderer>()->IsEnabled());
}

TEST(ChaserTest, AReloadedShapesChaserJumpsOverWaypointsZeroToTwoAndHeadsForThreeAtOnce) {
    TracingGame play(GameSettings{OneShapeLevel(6), NoChaserRow});
    // Stops while the shape exists but is not yet drawn, so the jump index is in place before
    // loading starts the chaser.
    LevelShape* hosted = play.StepUntilHosted();
    ASSERT_NE(hosted, nullptr);
    hosted->ChaserAI->JumpToWaypointIndex = 2;
    EventRecorder events;
    LevelShape* shape = play.Load();
    ASSERT_EQ(shape, hosted);
    ASSERT_EQ(shape->Waypoints.size(), 6u);

    std::vector<std::string> hits;
    for (const auto& entry : events.Entries())
        if (entry.name == "onChaserWaypointHit")
            hits.push_back(entry.arguments);
    auto hitOf = [&](int i) { return shape->Identity() + ", " + shape->Waypoints[static_cast<size_t>(i)]->Identity(); };
    EXPECT_EQ(hits, (std::vector<std::string>{hitOf(0), hitOf(1), hitOf(2)}));
    // The recorder was listening before the shape loaded, so a start raised during the jump would
    // have been counted.
    EXPECT_EQ(events.Count("onChaserStart"), 0);
    EXPECT_EQ(shape->ChaserAI->targetWaypointIndex, 3);
    EXPECT_EQ(shape->ChaserDrawController->targetWaypoint, shape->Waypoints[3]);
    // Six waypoints make five edges, and two of them lie behind the chaser: 2 / 5 = 0.4.
    EXPECT_FLOAT_EQ(shape->ChaserAI->GetCompletionPercentage(), 0.4f);

    // Each waypoint run over lies twice in the trail: once reached, once as the next run's start.
    const ShapeRenderer& trail = *shape->ChaserDrawController->ChaserShapeRenderer;
    ASSERT_EQ(trail.GetNumPoints(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(trail.GetPoint(i), shape->Waypoints[static_cast<size_t>(i / 2)]->GetTransform().LocalPosition()) << i;
    const Vector3 from = shape->Waypoints[2]->GetTransform().LocalPosition();
    // A single frame already moves the tip by 4 / 60 of a unit, so no start delay follows the
    // jump.
    play.game.Step();
    EXPECT_NEAR(Math::Distance(TipOf(*shape), from), 4.0f / 60.0f, 1e-5f);
}

} // namespace
} // namespace quill
