// The tracing hint running along a loaded 4-point open outline.
#include "game/tracing/TraceDirectionEffect.h"

#include "engine/render/Renderer.h"
#include "game/shapes/ShapeRenderer.h"
#include "game/tracing/TracingTestSupport.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

using testing_tracing::OneShapeLevel;
using testing_tracing::TracingGame;

// Steps the game and reads the hint's local position and target index after each frame, comparing
// them with the outline's points.
class TraceDirectionEffectTest : public ::testing::Test {
protected:
    TracingGame play{GameSettings{OneShapeLevel(4)}};
    TraceDirectionEffect* hint = nullptr;

    void SetUp() override {
        ASSERT_NE(play.Load(), nullptr);
        hint = play.shape->TraceDirectionEffect;
    }
    Vector3 Position() const { return hint->GetTransform().LocalPosition(); }
};

TEST_F(TraceDirectionEffectTest, TheBallInTheOutlinesColourVisitsPointsOneToThreeThenRestartsOnPointZero) {
    ASSERT_TRUE(hint->Sphere->ActiveSelf());
    EXPECT_EQ(Position(), play.Outline(0));
    Color outline = hint->ShapeRenderer->ShapeMaterial->GetColor("MainColor");
    EXPECT_EQ(hint->Sphere->GetComponent<MeshRenderer>()->GetMaterial()->GetColor("MainColor"), outline);

    // Each change of target: the new target and where the ball was at that moment.
    struct Change {
        int32_t target;
        Vector3 at;
    };
    std::vector<Change> changes;
    // Ends at the fourth change of target or after 600 frames, about ten seconds. A ball that gets
    // stuck then fails the size check below.
    for (int frame = 0; frame < 600 && changes.size() < 4; ++frame) {
        // Read before the step, so a change is tied to the frame that made it and the position
        // stored is the one after that frame.
        int32_t before = hint->targetPointIndex;
        play.game.Step();
        if (hint->targetPointIndex != before)
            changes.push_back({hint->targetPointIndex, Position()});
    }
    ASSERT_EQ(changes.size(), 4u);
    // The ball first heads for point 1, so the first change, to 2, happens there. On reaching
    // point 3 it is put back on point 0 within the same frame, which is why target 1 is paired
    // with Outline(0).
    const int32_t expectedTargets[] = {2, 3, 1, 2};
    const Vector3 expectedAt[] = {play.Outline(1), play.Outline(2), play.Outline(0), play.Outline(1)};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(changes[i].target, expectedTargets[i]) << i;
        // A target counts as reached from within minimumDistance, so the ball need not lie exactly
        // on the point.
        EXPECT_LT(Math::Distance(changes[i].at, expectedAt[i]), hint->minimumDistance) << i;
    }
}

TEST_F(TraceDirectionEffectTest, TheBallStandsStillWhileTheGameIsPaused) {
    // Gets the ball under way first, so the pause interrupts a real movement.
    play.game.Step(3);
    const Vector3 held = Position();
    GameManager::Instance->Pause();
    play.game.Step(10);
    EXPECT_EQ(Position(), held);
    GameManager::Instance->Play();
    // One frame is enough to show that the run goes on without a new start delay.
    play.game.Step();
    EXPECT_NE(Position(), held);
}

} // namespace
} // namespace quill
