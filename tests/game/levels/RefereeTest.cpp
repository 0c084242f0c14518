// The verdicts on shapes and levels in the whole game scene: the input-side events (edge, trace,
// filler, chaser) are raised directly, as the tracing components would raise them.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/frame/GameManager.h"
#include "game/levels/EndGameController.h"
#include "game/levels/Level.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelReferee.h"
#include "game/levels/LevelShape.h"
#include "game/levels/ShapeReferee.h"
#include "game/shapes/ExplodeShape.h"
#include "game/shapes/ProceduralShapeCreator.h"
#include "game/shapes/ShapeFiller.h"
#include "game/tracing/ChaserDrawController.h"
#include "game/tracing/Edge.h"
#include "game/tracing/PlayerDrawController.h"
#include "game/tracing/Waypoint.h"
#include "support/EventRecorder.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quill {
namespace {

// Members are inserted as raw JSON, so the caller supplies the quotes and commas between them.
std::string Row(int id, const std::string& members) { return "{\"id\": " + std::to_string(id) + ", " + members + "}"; }
std::string Table(const std::string& rows) { return "[" + rows + "]"; }

// One standard shape of the given points and types; its boss rounds follow but play no part.
GameSettings OneShape(const std::string& points, const std::string& types) {
    // The number after the comma is how many such shapes there are. OneShape("4", "o") gives
    // [{"id": 1, "s": ["4,1"], "r": "o"}].
    return GameSettings{Table(Row(1, "\"s\": [\"" + points + ",1\"], \"r\": \"" + types + "\""))};
}

// Starts level 1 and steps until its first shape is there. The pointer may be null if none came,
// so each test asserts it before use.
struct LoadedGame {
    explicit LoadedGame(const GameSettings& settings) : game(settings) {
        game.StartNewGame(1);
        shape = game.StepUntilShapeLoaded();
    }
    GameFixture game;
    LevelShape* shape = nullptr;
};

// A second generator and shape that belong to no referee.
struct Stray {
    // Trace events carry a shape and filler events carry a generator, so both are offered to let a
    // test raise either kind of event for something the referee should ignore.
    explicit Stray(GameFixture& game) {
        GameObject* object = game.Fixture().CreateObject("Stray");
        creator = object->AddComponent<ProceduralShapeCreator>();
        shape = object->AddComponent<LevelShape>();
    }
    ProceduralShapeCreator* creator;
    LevelShape* shape;
};

TEST(ShapeRefereeTest, AnOpenShapeIsCompletedWhenItsOwnTraceReachesTheLastPoint) {
    LoadedGame loaded(OneShape("4", "o"));
    LevelShape* shape = loaded.shape;
    ASSERT_NE(shape, nullptr);
    // With four points the last index is 3, the one that completes the shape below.
    ASSERT_EQ(shape->ShapeCreator->PointsCount, 4);
    Stray stray(loaded.game);
    EventRecorder events;
    for (int point : {0, 1, 2})
        PlayerDrawController::onPlayerReachedPoint.Raise(shape, point);
    // The index is the completing one but the shape is foreign. A referee that looked only at the
    // index would report success here.
    PlayerDrawController::onPlayerReachedPoint.Raise(stray.shape, 3);
    EXPECT_EQ(events.Count("onLevelShapeSuccess"), 0);
    PlayerDrawController::onPlayerReachedPoint.Raise(shape, 3);
    EXPECT_EQ(events.Count("onLevelShapeSuccess"), 1);
    EXPECT_EQ(events.LastArguments("onLevelShapeSuccess"), shape->Identity());
}

TEST(ShapeRefereeTest, AClosedShapeShowsItsFillerAtTheClosingPointAndIsCompletedByItsTouch) {
    LoadedGame loaded(OneShape("4", "c"));
    LevelShape* shape = loaded.shape;
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->ShapeCreator->PointsCount, 5); // the closing point counts
    ShapeFiller* filler = shape->ShapeCreator->ShapeFiller.Get();
    ASSERT_NE(filler, nullptr);
    Stray stray(loaded.game);
    EventRecorder events;

    // Index 3 is the last corner. The outline is closed only at index 4, where the trace is back
    // at its start, so the filler stays hidden until then.
    PlayerDrawController::onPlayerReachedPoint.Raise(shape, 3);
    EXPECT_FALSE(filler->IsShown());
    PlayerDrawController::onPlayerReachedPoint.Raise(shape, 4);
    EXPECT_TRUE(filler->IsShown());
    // For a closed shape, finishing the trace only reveals the filler; the success waits for the
    // touch.
    EXPECT_EQ(events.Count("onLevelShapeSuccess"), 0);

    // The event reaches every listener, so the referee has to compare the generator with its own
    // before it accepts the touch.
    ShapeFiller::onShapeFillerTouched.Raise(stray.creator);
    EXPECT_EQ(events.Count("onLevelShapeSuccess"), 0);
    ShapeFiller::onShapeFillerTouched.Raise(shape->ShapeCreator);
    EXPECT_EQ(events.Count("onLevelShapeSuccess"), 1);
    EXPECT_EQ(events.LastArguments("onLevelShapeSuccess"), shape->Identity());
}

TEST(ShapeRefereeTest, AFilledShapeIsCompletedByTheFirstTouchWithoutTracing) {
    LoadedGame loaded(OneShape("4", "f"));
    LevelShape* shape = loaded.shape;
    ASSERT_NE(shape, nullptr);
    // The filler is visible as soon as the shape is loaded, with no trace event raised before.
    EXPECT_TRUE(shape->ShapeCreator->ShapeFiller->IsShown());
    EventRecorder events;
    ShapeFiller::onShapeFillerTouched.Raise(shape->ShapeCreator);
    EXPECT_EQ(events.Count("onLevelShapeSuccess"), 1);
    EXPECT_EQ(events.LastArguments("onLevelShapeSuccess"), shape->Identity());
}

TEST(ShapeRefereeTest, TheEdgeStartsAndResetsAShapeAndOnlyTheChaserOnTheEndWaypointWins) {
    LoadedGame loaded(OneShape("4", "o"));
    LevelShape* shape = loaded.shape;
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->Waypoints.size(), 4u);
    EventRecorder events;

    Edge::onShapeEnter.Raise(shape);
    EXPECT_EQ(events.Count("onLevelShapeStarted"), 1);
    EXPECT_TRUE(shape->HasStarted);
    Edge::onShapeEnter.Raise(shape); // already started: nothing more
    EXPECT_EQ(events.Count("onLevelShapeStarted"), 1);

    // Leaving a started shape fails it, and the reason travels as the second argument of the
    // event.
    Edge::onShapeExit.Raise(shape);
    EXPECT_EQ(events.LastArguments("onLevelShapeFailed"), shape->Identity() + ", ShapeExit");

    // Clearing drops the failure from the exit, so the counts below concern the chaser alone.
    events.Clear();
    // The loop covers waypoints 0 to 2 of 4. Writing i + 1 on the left avoids subtracting from an
    // unsigned size, which would wrap around for an empty list.
    for (size_t i = 0; i + 1 < shape->Waypoints.size(); ++i) // Start, then None
        ChaserDrawController::onChaserWaypointHit.Raise(shape, shape->Waypoints[i]);
    EXPECT_EQ(events.Count("onLevelShapeFailed"), 0);
    ChaserDrawController::onChaserWaypointHit.Raise(shape, shape->Waypoints.back());
    EXPECT_EQ(events.Count("onLevelShapeFailed"), 1);
    EXPECT_EQ(events.LastArguments("onLevelShapeFailed"), shape->Identity() + ", AIWon");
}

// Completes every loaded shape once, as its trace reaching the last point would.
void CompleteLoadedShapes(GameFixture& game, std::set<uint32_t>& completed) {
    // The order of the two conditions matters: a shape without waypoints is skipped before its id
    // is recorded, so it can still be completed in a later frame. After that, insert reports true
    // only once per id, which keeps a shape that stays loaded from being completed again. Reaching
    // the last point is enough for open shapes only, so the tables used with this helper set "r"
    // to "o".
    for (LevelShape* shape : game.HostedShapes())
        if (!shape->Waypoints.empty() && completed.insert(shape->InstanceId()).second)
            PlayerDrawController::onPlayerReachedPoint.Raise(shape, shape->ShapeCreator->PointsCount - 1);
}

// Plays the current level through its rounds; true once it has succeeded.
bool PlayUntilLevelSuccess(GameFixture& game, EventRecorder& events, int maxFrames = 20000) {
    // The loop ends on the first recorded onLevelSuccess. A recorder that still holds one from an
    // earlier level would make this return true without playing a frame, so clear it first. If the
    // frame limit runs out, the result is false.
    std::set<uint32_t> completed;
    for (int frame = 0; frame < maxFrames && events.Count("onLevelSuccess") == 0; ++frame) {
        // Stepping comes first so that newly queued shapes can load before they are looked for.
        game.Step(1);
        CompleteLoadedShapes(game, completed);
    }
    return events.Count("onLevelSuccess") > 0;
}

TEST(LevelRefereeTest, TheLevelSucceedsOnceOneSecondAfterItsLastExplosionBeganAndNotBetweenRounds) {
    // A 2-point standard shape, then boss rounds of a 4-, a 3- and a 2-point boss with one
    // underling each: the rounds follow one another until the 2-point boss.
    GameFixture game(GameSettings{Table(Row(1, R"("s": ["2,1"], "b": ["4,1"], "bu": ["4,1"], "r": "o")"))});
    game.StartNewGame(1);
    double lastExplosionStart = 0.0;
    double successAt = 0.0;
    // The handlers write to the two locals above by reference. Being declared after them, the
    // subscriptions are also destroyed before them.
    Subscriptions watch;
    // Each explosion overwrites the time, so what remains at the end is the start of the last one.
    watch.Add(ExplodeShape::onExplosionStarted, [&](LevelShape*) { lastExplosionStart = Time::timeAsDouble(); });
    watch.Add(LevelReferee::onLevelSuccess, [&](Level*) { successAt = Time::timeAsDouble(); });
    EventRecorder events;

    ASSERT_TRUE(PlayUntilLevelSuccess(game, events)) << events.Dump();
    EXPECT_EQ(events.Count("onBossRoundEnded"), 2); // each ended round had a successor queued
    // One standard shape plus three boss rounds of two shapes each, a boss and its underling: 1 +
    // 3 × 2 = 7.
    EXPECT_EQ(events.Count("onExplosionStarted"), 7);
    // Events fall on fixed steps, so the measured delay may be off by about one step; 1.5 steps
    // allow for that and no more.
    EXPECT_NEAR(successAt - lastExplosionStart, ExplodeShape::CompleteDelay, 1.5 * Time::FixedStep);
    // No success while a following round was queued: the only one comes after both round ends.
    EXPECT_TRUE(events.HasInOrder({"onBossRoundEnded", "onBossRoundEnded", "onLevelSuccess"}));
    // Three more seconds are well beyond the delay, so a second success set off by the same level
    // would show up here.
    game.StepSeconds(3.0);
    EXPECT_EQ(events.Count("onLevelSuccess"), 1);
}

TEST(EndGameControllerTest, ClearingTheLastRowPausesTheGameLightsTheFireworksAndWinsAfterTheDelay) {
    std::string rows;
    for (int id = 1; id <= 3; ++id)
        rows += (id > 1 ? ", " : "") + Row(id, R"("s": ["2,1"], "b": ["2,1"], "bu": ["2,1"], "r": "o")");
    // With three rows, level 3 is the last and level 2 serves as the counterexample.
    GameFixture game(GameSettings{Table(rows)});
    EndGameController& ending = *EndGameController::Instance;
    GameObject* fireworks = game.Fixture().CreateObject("Fireworks");
    ending.Fireworks = fireworks;
    // Reset comes after the assignment because it is what hides the new object; the check below
    // depends on it.
    ending.Reset();
    EXPECT_FALSE(fireworks->ActiveSelf());
    EventRecorder events;
    game.StartNewGame(2);
    game.Step(2);
    // A success before the last row must neither light the fireworks nor pause the game.
    LevelReferee::onLevelSuccess.Raise(game.CurrentLevel()); // not the last row
    EXPECT_FALSE(fireworks->ActiveSelf());
    EXPECT_TRUE(GameManager::Instance->IsPlaying());

    // The success just raised for level 2 is still recorded and would end PlayUntilLevelSuccess at
    // once, before level 3 was played.
    events.Clear();
    game.StartNewGame(3);
    ASSERT_TRUE(PlayUntilLevelSuccess(game, events)) << events.Dump();
    EXPECT_TRUE(GameManager::Instance->IsPaused());
    EXPECT_TRUE(fireworks->ActiveSelf());
    // The pause and the fireworks come with the success itself, while the win is announced only
    // after the delay.
    EXPECT_EQ(events.Count("onGameWon"), 0);
    // The helper returns in the frame of the success, so the wait is measured from here. It has to
    // run out although the game has just been paused.
    const double wonAt = Time::timeAsDouble();
    ASSERT_TRUE(game.StepUntil([&] { return events.Count("onGameWon") > 0; }));
    EXPECT_NEAR(Time::timeAsDouble() - wonAt, ending.Delay, 1.5 * Time::FixedStep);

    // Reset also puts out fireworks that are already lit, not only those of a fresh object.
    ending.Reset();
    EXPECT_FALSE(fireworks->ActiveSelf());
}

} // namespace
} // namespace quill
