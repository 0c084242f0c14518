// The scene-wide touch bridge: presses and releases in screen pixels, and touch points on a z plane.
#include "game/tracing/TouchController.h"

#include "engine/physics/PointerEvents.h"
#include "game/tracing/TracingTestSupport.h"
#include "support/EventRecorder.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

using testing_tracing::OneShapeLevel;
using testing_tracing::TracingGame;

// Runs a whole game with a loaded shape, because the bridge needs a live scene, a camera and the
// pause state. Input comes from the script, and what the bridge raises is read back through the
// event recorder.
class TouchControllerTest : public ::testing::Test {
protected:
    TracingGame play{GameSettings{OneShapeLevel(4)}};
    // The query is shared by the whole process. Clearing it here also covers a test that an ASSERT
    // ends early, so the next one does not find the pointer still over the interface.
    ~TouchControllerTest() override { PointerOverInterface::SetQuery(nullptr); }

    // A frame runs after each half, so that press and release are seen in different frames.
    void Tap(const Vector2& pixel) {
        play.script.Press(pixel);
        play.game.Step();
        play.script.Release();
        play.game.Step();
    }
};

TEST_F(TouchControllerTest, PressAndReleaseAreAnnouncedInPixelsExceptWhilePausedOrOverTheInterface) {
    ASSERT_NE(TouchController::Instance, nullptr);
    EventRecorder events;
    Tap({100, 200});
    EXPECT_EQ(events.Names({"onTouchStarted", "onTouchEnded"}),
              (std::vector<std::string>{"onTouchStarted", "onTouchEnded"}));
    EXPECT_EQ(events.LastArguments("onTouchStarted"), "(100, 200, 0)");

    events.Clear();
    GameManager::Instance->Pause();
    Tap({100, 200});
    // Play resumes before the second tap, which leaves the interface as the only reason for
    // silence.
    GameManager::Instance->Play();
    PointerOverInterface::SetQuery([] { return true; });
    Tap({100, 200});
    EXPECT_EQ(events.Count("onTouchStarted") + events.Count("onTouchEnded"), 0);
}

TEST_F(TouchControllerTest, TheTouchPointLiesWhereThePointersRayMeetsThePlaneOfTheGivenDepth) {
    play.script.Press(TracingGame::Screen({1.0f, 2.0f, 0.0f}));
    play.game.Step();
    std::optional<Vector3> onShapes = TouchController::Instance->GetCurrentTouchPosition(0.0f);
    ASSERT_TRUE(onShapes.has_value());
    EXPECT_LT(Math::Distance(*onShapes, Vector3(1.0f, 2.0f, 0.0f)), 1e-3f);
    // Only z is compared, because x and y at this depth depend on where the camera stands.
    std::optional<Vector3> deeper = TouchController::Instance->GetCurrentTouchPosition(5.0f);
    ASSERT_TRUE(deeper.has_value());
    EXPECT_FLOAT_EQ(deeper->z, 5.0f);

    // The finger is still down, so the missing point is due to the interface alone.
    PointerOverInterface::SetQuery([] { return true; });
    EXPECT_FALSE(TouchController::Instance->GetCurrentTouchPosition(0.0f).has_value());
}

} // namespace
} // namespace quill
