// Whole levels headless: a new game, the road of shapes through the quadrants, boss rounds,
// successors, the SimplifyShape power-up, lives and moving shapes. Successes are driven by
// raising the referee's verdicts directly.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/levels/Level.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelQuadrant.h"
#include "game/levels/LevelReferee.h"
#include "game/levels/LevelShape.h"
#include "game/levels/ShapeReferee.h"
#include "game/player/Player.h"
#include "game/player/PowerUp.h"
#include "game/shapes/ProceduralShapeCreator.h"
#include "game/tracing/ChaserAIQuadrant.h"
#include "game/tracing/Edge.h"
#include "game/tracing/Waypoint.h"
#include "support/EventRecorder.h"
#include "support/GameFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace quill {
namespace {

using testing::ElementsAre;

// Wraps the given members in a one-row level table with id 1, the level these tests start. The
// text goes in verbatim after the id, so it must be comma-separated JSON pairs with no trailing
// comma: "r": "o" becomes [{"id": 1, "r": "o"}].
std::string Row(const std::string& members) { return "[{\"id\": 1, " + members + "}]"; }

// Returns the points by value, so a caller can keep an outline and compare it after the shape
// itself has been replaced.
std::vector<Vector3> PointsOf(LevelShape& shape) { return shape.ShapeCreator->GetPoints(); }

TEST(LevelScenarioTest, ANewGameLoadsItsLevelThenItsFirstShapeAfterFiveAndAHalfSeconds) {
    GameFixture game;
    EventRecorder events;
    game.StartNewGame(1);
    ASSERT_TRUE(game.StepUntil([&] { return events.Count("onLevelLoaded") > 0; }));
    Level* level = game.CurrentLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->ID, 1);
    EXPECT_TRUE(GameManager::Instance->IsPlaying());
    double loadedAt = Time::timeAsDouble();
    EXPECT_EQ(events.LastArguments("onLevelLoaded"), level->Identity());

    LevelShape* shape = game.StepUntilShapeLoaded();
    ASSERT_NE(shape, nullptr) << events.Dump();
    // The clock was read at onLevelLoaded, not at the start of the game, so the part of the wait
    // that had already passed is taken off. Only a lower bound is checked, because the shape must
    // also be drawn before it counts as loaded.
    EXPECT_GE(Time::timeAsDouble() - loadedAt, Level::FirstShapeDelay - LevelController::LevelLoadedDelay);
    EXPECT_TRUE(events.HasInOrder({"onStartNewGame", "onLevelLoaded", "onDrawShapeComplete", "onLevelShapeLoaded"}))
        << events.Dump();
    EXPECT_EQ(events.LastArguments("onLevelShapeLoaded"), shape->Identity());
    EXPECT_EQ(shape->Waypoints.front()->RoleType, Waypoint::RoleTypeEnum::Start);
    EXPECT_EQ(shape->Waypoints.back()->RoleType, Waypoint::RoleTypeEnum::End);
    // One waypoint per outline point, with the first as Start and the last as End.
    EXPECT_EQ(shape->Waypoints.size(), PointsOf(*shape).size());
}

// A copy of what the tests compare about a shape, taken before its success is raised, so the list
// does not depend on the shape living on.
struct LoadedShape {
    LevelShapeClassEnum shapeClass;
    int points;
    bool operator<(const LoadedShape& other) const {
        return std::tie(shapeClass, points) < std::tie(other.shapeClass, other.points);
    }
};

// Completes every loaded shape as soon as it is loaded until the level succeeds; returns the
// shapes in the order they were loaded.
std::vector<LoadedShape> PlayThrough(GameFixture& game, EventRecorder& events, int maxFrames = 20000) {
    std::vector<LoadedShape> loaded;
    std::set<uint32_t> completed; // by identity: a new shape may reuse a freed address
    // Ends at the first onLevelSuccess or after maxFrames. The recorder must therefore exist
    // before the level can succeed. A run that times out still returns the shapes it saw, so
    // callers have to check the events or the list themselves.
    for (int frame = 0; frame < maxFrames && events.Count("onLevelSuccess") == 0; ++frame) {
        game.Step(1);
        for (LevelShape* shape : game.HostedShapes()) {
            // The order of the two tests matters: a shape without waypoints is not loaded yet and
            // must not be entered in the set, or it would be skipped once it is ready. A failed
            // insert means the shape's success was raised in an earlier frame.
            if (shape->Waypoints.empty() || !completed.insert(shape->InstanceId()).second)
                continue;
            loaded.push_back({shape->LevelShapeClass, shape->ShapeCreator->PointsCount});
            ShapeReferee::onLevelShapeSuccess.Raise(shape);
        }
    }
    return loaded;
}

TEST(LevelScenarioTest, TwoStandardShapesOfThreePointsRunTwoBossRoundsThenSucceedOnce) {
    GameFixture game(GameSettings{Row(R"("s": ["3,2"], "r": "o")")});
    EventRecorder events;
    game.StartNewGame(1);
    std::vector<LoadedShape> loaded = PlayThrough(game, events);
    // Two more seconds at 60 frames each give a repeated success or boss event the time to show up
    // in the counts of one below.
    game.Step(120);
    using Class = LevelShapeClassEnum;
    // Expected order: both standard shapes, then a boss of 3 points with four underlings of 3,
    // then a boss of 2 points with four underlings of 2. That makes 2 + 5 + 5 = 12 shapes.
    std::vector<LoadedShape> expected{{Class::Standard, 3}, {Class::Standard, 3}, {Class::Boss, 3}};
    for (int i = 0; i < 4; ++i)
        expected.push_back({Class::BossUnderling, 3});
    expected.push_back({Class::Boss, 2});
    for (int i = 0; i < 4; ++i)
        expected.push_back({Class::BossUnderling, 2});
    // Must stop the test on a mismatch, since the loop below indexes both lists by the expected
    // size.
    ASSERT_EQ(loaded.size(), expected.size()) << events.Dump();
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(loaded[i].shapeClass, expected[i].shapeClass) << "shape " << i;
        EXPECT_EQ(loaded[i].points, expected[i].points) << "shape " << i;
    }
    EXPECT_EQ(events.Count("onLevelSuccess"), 1);
    EXPECT_EQ(events.Count("onBossModeStarted"), 1);
    EXPECT_EQ(events.Count("onBossModeEnded"), 1);
    // The last round raises no onBossRoundEnded: the level's success ends it, so two starts go
    // with a single end, whose argument is round 1.
    EXPECT_THAT(events.Names({"onBossRoundStarted", "onBossRoundEnded"}),
                ElementsAre("onBossRoundStarted", "onBossRoundEnded", "onBossRoundStarted"));
    EXPECT_EQ(events.LastArguments("onBossRoundEnded"), "1");
    // Two rounds of one boss and four underlings: 2 * (1 + 4) = 10. The standard shapes are not
    // counted.
    EXPECT_EQ(game.CurrentLevel()->CalculateTotalBossAndUnderlingShapes(), 10);
}

TEST(LevelScenarioTest, ACompletedClosedShapeIsFollowedByFilledShapesWithOnePointFewerDownToALine) {
    GameFixture game(GameSettings{Row(R"("s": ["5,1"], "r": "c")")});
    game.StartNewGame(1);
    LevelShape* shape = game.StepUntilShapeLoaded();
    ASSERT_NE(shape, nullptr);
    // Kept from the first shape, because every successor is created in the same quadrant.
    LevelQuadrant* quadrant = shape->CurrentLevelQuadrant;
    struct Step {
        LevelShapeTypeEnum type;
        int points;
    };
    std::vector<Step> chain;
    // Traced: pass 0 records the closed shape of 6 points, pass 1 the filled one of 5, pass 2 the
    // filled one of 4 and then breaks on the open successor. The limit only matters if no line
    // ever comes; the chain would then have five entries and fail the size check.
    for (int i = 0; i < 4 && shape; ++i) {
        chain.push_back({shape->LevelShapeType, shape->ShapeCreator->PointsCount});
        // The chaser has run to waypoint 4 of the first shape: its successor resumes from waypoint 1.
        shape->ChaserAI->targetWaypointIndex = i == 0 ? 4 : 0;
        ShapeReferee::onLevelShapeSuccess.Raise(shape);
        // The swap happens inside Raise, with no frame in between: the old object moves to
        // DeactivatedLevelShapeObject and the successor is already CurrentLevelShape. The old
        // shape is read only here, before the next step.
        ASSERT_EQ(quadrant->DeactivatedLevelShapeObject, &shape->GetGameObject()) << "step " << i;
        EXPECT_FALSE(shape->Edge->GetGameObject().ActiveSelf()) << "the exploding shape no longer senses touch";
        LevelShape* successor = quadrant->CurrentLevelShape;
        if (i == 0) {
            EXPECT_EQ(successor->ChaserAI->JumpToWaypointIndex, 1);
        }
        EXPECT_EQ(successor->ID, shape->ID);
        // The successor exists at once but has no waypoints until it is drawn, and its type and
        // point count are read only after that.
        game.StepUntil([&] { return !successor->Waypoints.empty(); });
        shape = successor;
        if (shape->LevelShapeType == LevelShapeTypeEnum::Open)
            break;
    }
    // The loop breaks before it records the line, so the last shape is added here. The step from 4
    // points goes straight to 2: three corners and a closing point lose a corner, and two corners
    // make a line with no closing point.
    chain.push_back({shape->LevelShapeType, shape->ShapeCreator->PointsCount});
    ASSERT_EQ(chain.size(), 4u);
    EXPECT_EQ(chain[0].type, LevelShapeTypeEnum::Closed);
    EXPECT_EQ(chain[0].points, 6); // five corners and the closing point
    EXPECT_EQ(chain[1].type, LevelShapeTypeEnum::Filled);
    EXPECT_EQ(chain[1].points, 5);
    EXPECT_EQ(chain[2].type, LevelShapeTypeEnum::Filled);
    EXPECT_EQ(chain[2].points, 4);
    EXPECT_EQ(chain[3].type, LevelShapeTypeEnum::Open);
    EXPECT_EQ(chain[3].points, 2);
}

TEST(LevelScenarioTest, SimplifyShapeHalvesTheShapeInPlayAndTheNextShapeOfAFreeQuadrant) {
    GameFixture game(GameSettings{Row(R"("s": ["7,1"], "r": "c")")});
    game.StartNewGame(1);
    LevelShape* shape = game.StepUntilShapeLoaded();
    ASSERT_NE(shape, nullptr);
    LevelQuadrant* quadrant = shape->CurrentLevelQuadrant;
    EXPECT_EQ(shape->ShapeCreator->PointsCount, 8);
    PowerUp simplify(PowerUpTypeEnum::SimplifyShape);
    // One event reaches all quadrants. The one with a shape in play replaces it within this call
    // and keeps no power-up, while the others hold theirs for the next shape they create.
    PowerUp::onPowerUpUsed.Raise(&simplify);
    LevelShape* halved = quadrant->CurrentLevelShape;
    ASSERT_NE(halved, shape);
    EXPECT_TRUE(quadrant->powerUps.empty());
    ASSERT_TRUE(game.StepUntil([&] { return !halved->Waypoints.empty(); }));
    EXPECT_EQ(halved->LevelShapeType, LevelShapeTypeEnum::Closed);
    EXPECT_EQ(halved->ShapeCreator->PointsCount, 5); // 4 corners and the closing point
    int waiting = 0;
    for (LevelQuadrant* other : game.CurrentLevel()->levelQuadrants)
        if (other != quadrant && other->HasPowerUp(PowerUpTypeEnum::SimplifyShape))
            ++waiting;
    // The five quadrants without a shape still hold the power-up; with the one in play that makes
    // six.
    EXPECT_EQ(waiting, 5);
    // A free quadrant halves the next shape it creates: 6 points become 3.
    LevelQuadrant* free = game.CurrentLevel()->levelQuadrants[0] == quadrant ? game.CurrentLevel()->levelQuadrants[1]
                                                                             : game.CurrentLevel()->levelQuadrants[0];
    // Asked for directly, without waiting for the level to pick this quadrant. The count is
    // already halved when the call returns, before anything is drawn.
    free->LoadLevelShapeWithLevelShapeID(9, 6, LevelShapeTypeEnum::Open, LevelShapeClassEnum::Standard);
    EXPECT_EQ(free->numShapePoints, 3);
}

TEST(LevelScenarioTest, AChaserWinCostsALifeAndBringsTheSameShapeBackUntilTheLastLifeFailsTheLevel) {
    GameFixture game(GameSettings{Row(R"("s": ["4,3"], "r": "c")")});
    EventRecorder events;
    game.StartNewGame(1);
    LevelShape* shape = game.StepUntilShapeLoaded();
    ASSERT_NE(shape, nullptr);
    LevelQuadrant* quadrant = shape->CurrentLevelQuadrant;
    // Taken before the failure, since the shape is replaced when the chaser wins.
    std::vector<Vector3> before = PointsOf(*shape);
    ASSERT_EQ(Player::Instance->Lives, 3);

    // The two reasons are raised on the same shape in turn. ShapeExit must leave it current and
    // the lives at 3, so that AIWon alone accounts for the drop to 2.
    ShapeReferee::onLevelShapeFailed.Raise(shape, LevelFailureReason::ShapeExit);
    EXPECT_EQ(quadrant->CurrentLevelShape, shape) << "leaving the outline costs nothing";
    ShapeReferee::onLevelShapeFailed.Raise(shape, LevelFailureReason::AIWon);
    EXPECT_EQ(Player::Instance->Lives, 2);
    LevelShape* again = quadrant->CurrentLevelShape;
    ASSERT_NE(again, shape);
    EXPECT_EQ(again->ID, shape->ID);
    ASSERT_TRUE(game.StepUntil([&] { return !again->Waypoints.empty(); }));
    std::vector<Vector3> after = PointsOf(*again);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(Math::Equal(after[i], before[i])) << "the same seed gives the same outline, point " << i;

    // Set by hand so that the next chaser win takes the last life.
    Player::Instance->Lives = 1;
    ShapeReferee::onLevelShapeFailed.Raise(again, LevelFailureReason::AIWon);
    EXPECT_EQ(Player::Instance->Lives, 0);
    EXPECT_EQ(events.Count("onLevelFailed"), 1);
    EXPECT_EQ(events.Count("onGameOver"), 1);
    // Counted once although no boss was reached: none of the three standard shapes was completed,
    // so the event also belongs to a failed level.
    EXPECT_EQ(events.Count("onBossModeEnded"), 1);
    EXPECT_EQ(quadrant->CurrentLevelShape, again) << "a failed level keeps its shape";
}

TEST(LevelScenarioTest, AMovingShapeFailsOnTheTwentyFirstPlayedFrameAtSpeedOneHalf) {
    GameFixture game(GameSettings{Row(R"("s": ["3,1"], "r": "o", "m": 0.5)")});
    EventRecorder events;
    game.StartNewGame(1);
    LevelShape* shape = nullptr;
    // Waits for the frame in which the shape still stands exactly at its start depth. The count
    // below then begins with its first move; a later start would make it come out short.
    ASSERT_TRUE(game.StepUntil([&] {
        auto shapes = game.HostedShapes();
        shape = shapes.empty() ? nullptr : shapes.front();
        return shape && shape->GetTransform().Position().z == LevelShape::MovingStartDepth;
    }));
    Level* level = game.CurrentLevel();
    EXPECT_EQ(shape->CurrentLevelQuadrant, level->levelQuadrants.back()) << "moving shapes use the last quadrant";
    const std::string identity = shape->Identity(); // the lost shape is replaced and destroyed
    int played = 0;
    while (events.Count("onLevelShapeFailed") == 0 && played < 100) {
        // The pause falls in the middle of the move. Were its five frames to move the shape, it
        // would be lost after fewer than 21 played frames.
        if (played == 10) {
            GameManager::Instance->Pause();
            game.Step(5); // paused frames do not count
            GameManager::Instance->Play();
        }
        game.Step(1);
        ++played;
        // After 20 frames the shape has just reached the lost depth and has not failed yet; the
        // failure comes one frame later, hence 21. The shape can still be read here because it is
        // replaced only on failing.
        if (played == 20) {
            EXPECT_FLOAT_EQ(shape->GetTransform().Position().z, LevelShape::MovingLostDepth);
        }
    }
    EXPECT_EQ(played, 21);
    // A shape lost by moving too near is reported with the same reason as a chaser win.
    EXPECT_EQ(events.LastArguments("onLevelShapeFailed"), identity + ", AIWon");
}

TEST(LevelScenarioTest, AClosedShapeWithTwoPointsBecomesAnOpenLineWithStartAndEnd) {
    GameFixture game(GameSettings{Row(R"("s": ["2,1"], "r": "c")")});
    game.StartNewGame(1);
    LevelShape* shape = game.StepUntilShapeLoaded();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->LevelShapeType, LevelShapeTypeEnum::Open);
    // No closing point is added: a closed outline of two corners would have three points, but the
    // line has two. The check also guards the indexing below.
    ASSERT_EQ(shape->Waypoints.size(), 2u);
    EXPECT_EQ(shape->Waypoints[0]->ID, 1);
    EXPECT_EQ(shape->Waypoints[0]->RoleType, Waypoint::RoleTypeEnum::Start);
    EXPECT_EQ(shape->Waypoints[1]->ID, 2);
    EXPECT_EQ(shape->Waypoints[1]->RoleType, Waypoint::RoleTypeEnum::End);
}

TEST(LevelScenarioTest, TheChaserTakesItsRowTimesTheDifficultyOrKeepsItsTemplateWithoutARow) {
    struct Case {
        GameManager::DifficultyEnum difficulty;
        float speed, minDelay, maxDelay;
    };
    // The row "2,2,4" is speed, shortest delay and longest delay. Easy halves the speed to 1 and
    // stretches the delays by 1.5 to 3 and 6; Normal keeps the row; Hard raises the speed by 1.5
    // to 3 and halves the delays to 1 and 2.
    for (Case c : {Case{GameManager::DifficultyEnum::Easy, 1.0f, 3.0f, 6.0f},
                   Case{GameManager::DifficultyEnum::Normal, 2.0f, 2.0f, 4.0f},
                   Case{GameManager::DifficultyEnum::Hard, 3.0f, 1.0f, 2.0f}}) {
        GameFixture game(GameSettings{Row(R"("s": ["3,1"], "r": "o")"), R"([{"id": 1, "c": "2,2,4"}])"});
        game.StartNewGame(1, c.difficulty);
        LevelShape* shape = game.StepUntilShapeLoaded();
        ASSERT_NE(shape, nullptr);
        EXPECT_FLOAT_EQ(shape->ChaserAI->MovementSpeed, c.speed);
        EXPECT_FLOAT_EQ(shape->ChaserAI->MinStartDelay, c.minDelay);
        EXPECT_FLOAT_EQ(shape->ChaserAI->MaxStartDelay, c.maxDelay);
    }
    // The only chaser row is for level 7, so level 1 finds none. Hard is chosen to show that the
    // template's values are not scaled either.
    GameFixture game(GameSettings{Row(R"("s": ["3,1"], "r": "o")"), R"([{"id": 7, "c": "9,9,9"}])"});
    game.StartNewGame(1, GameManager::DifficultyEnum::Hard);
    LevelShape* shape = game.StepUntilShapeLoaded();
    ASSERT_NE(shape, nullptr);
    // A default-built chaser supplies the template's values, which are compared exactly because no
    // factor has been applied to them.
    ChaserAIQuadrant defaults;
    EXPECT_EQ(shape->ChaserAI->MovementSpeed, defaults.MovementSpeed);
    EXPECT_EQ(shape->ChaserAI->MinStartDelay, defaults.MinStartDelay);
}

} // namespace
} // namespace quill

namespace quill {
namespace {

// Keeps the bosses in loading order and drops standard shapes and underlings, so the result reads
// as the course of the rounds.
std::vector<int> BossPoints(const std::vector<LoadedShape>& loaded) {
    std::vector<int> points;
    for (const LoadedShape& shape : loaded)
        if (shape.shapeClass == LevelShapeClassEnum::Boss)
            points.push_back(shape.points);
    return points;
}

TEST(LevelScenarioTest, ASixPointBossRunsTheRoundLimitWithOnePointFewerEachRound) {
    struct Case {
        std::string extra;
        std::vector<int> bosses;
    };
    // Three rounds take the boss from 6 points to 5 and 4, where the limit stops it well before
    // the 2 points at which a three-point boss ends. With Level_MaxBossRounds at 1, only the
    // 6-point boss appears.
    for (const Case& c : {Case{"", {6, 5, 4}}, Case{R"("Level_MaxBossRounds": 1)", {6}}}) {
        GameFixture game(GameSettings{Row(R"("s": ["2,1"], "b": ["6,1"], "bu": ["2,1"], "r": "o")"), "", c.extra});
        EventRecorder events;
        game.StartNewGame(1);
        std::vector<LoadedShape> loaded = PlayThrough(game, events);
        EXPECT_EQ(BossPoints(loaded), c.bosses) << c.extra;
        EXPECT_EQ(events.Count("onLevelSuccess"), 1) << c.extra;
    }
}

TEST(LevelScenarioTest, BossModeStartsOncePerBossEntryOfTheFirstRoundOnly) {
    GameFixture game(GameSettings{Row(R"("s": ["2,1"], "b": ["3,1", "4,1"], "bu": ["2,1"], "r": "o")")});
    EventRecorder events;
    game.StartNewGame(1);
    std::vector<LoadedShape> loaded = PlayThrough(game, events);
    // The two entries give the bosses of 3 and 4 points; the later ones have 3 and 2. Four bosses
    // are loaded, yet boss mode starts only twice.
    EXPECT_EQ(BossPoints(loaded), (std::vector<int>{3, 4, 3, 2}));
    EXPECT_EQ(events.Count("onBossModeStarted"), 2);
    EXPECT_EQ(events.Count("onLevelSuccess"), 1);
}

TEST(LevelScenarioTest, StandardShapesOfAStandingLevelUseOnlyTheQuadrantsBeforeTheLastTwo) {
    GameFixture game(GameSettings{Row(R"("s": ["2,10", "3,10", "4,10", "5,10"], "bu": ["2,1"], "r": "o")")});
    EventRecorder events;
    game.StartNewGame(1);
    std::set<int> used;
    std::set<uint32_t> completed; // by identity: a new shape may reuse a freed address
    // The table holds 4 * 10 = 40 standard shapes. Stopping at 40 keeps the quadrants of the
    // bosses and underlings that follow out of the set.
    for (int frame = 0; frame < 20000 && completed.size() < 40; ++frame) {
        game.Step(1);
        for (LevelShape* shape : game.HostedShapes()) {
            if (shape->Waypoints.empty() || !completed.insert(shape->InstanceId()).second)
                continue;
            const auto& quadrants = game.CurrentLevel()->levelQuadrants;
            // Stores the quadrant's index. One not found in the list would give the list's size,
            // which also fails the check at the end.
            used.insert(static_cast<int>(std::find(quadrants.begin(), quadrants.end(), shape->CurrentLevelQuadrant) -
                                         quadrants.begin()));
            ShapeReferee::onLevelShapeSuccess.Raise(shape);
        }
    }
    // Drawing a shape reseeds the shared generator, so the pick after shapes of one size repeats;
    // what matters is that the last two quadrants are never picked.
    ASSERT_FALSE(used.empty());
    // The set is sorted, so its last element is the highest index used. With six quadrants, 4 and
    // 5 are the last two and 3 is the highest allowed.
    EXPECT_LE(*used.rbegin(), 3);
}

} // namespace
} // namespace quill
