// The camera's shake through the main camera's noise (in the game scene) and the glide of the
// camera rig between its two poses.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "game/levels/LevelShape.h"
#include "game/tracing/Edge.h"
#include "game/world/CameraScroll.h"
#include "game/world/CameraShakeController.h"
#include "support/GameFixture.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace quill {
namespace {

// Follows the gain frame by frame, from the event that starts the shake until it has died away.
TEST(CameraShakeControllerTest, LeavingAnOutlineShakesTheMainCameraFromTwoDownToZeroInHalfASecond) {
    GameFixture game;
    CameraShakeController& shake = *CameraShakeController::Instance;
    // Looked up by name rather than through the controller, so the comparison below proves that
    // the controller drives the main camera's own noise.
    CameraNoise* noise = game.Fixture().GetScene().FindObject("MainCamera")->GetComponent<CameraNoise>();
    ASSERT_NE(noise, nullptr);
    EXPECT_EQ(shake.VirtualCamera, noise);

    // No shape is passed, so the shake must not depend on which outline was left.
    Edge::onShapeExit.Raise(nullptr);
    // The first decrease comes at once; then one frame's share of the gain goes each frame.
    const int frames = static_cast<int>(std::lround(shake.ShakeDuration / Time::FixedStep));
    // The check comes before the step, so frame 1 is the state right after the event. With an
    // amplitude of 2 and 30 frames the gain is 2 * 29 / 30 = 1.933 there and 0 at frame 30.
    for (int frame = 1; frame <= frames; ++frame) {
        const float expected = shake.ShakeAmplitude * (1.0f - static_cast<float>(frame) / static_cast<float>(frames));
        EXPECT_NEAR(noise->amplitudeGain, expected, 1e-4f) << frame;
        game.Step(1);
    }
    // The loop accepts a small rounding remainder. After this extra frame the gain must be exactly
    // zero.
    game.Step(1);
    EXPECT_EQ(noise->amplitudeGain, 0.0f);
    EXPECT_LE(shake.shakeTimer, 0.0f);
}

TEST(CameraShakeControllerTest, ASecondShakeResetsTheSharedTimerWhichBothThenCountDown) {
    GameFixture game;
    CameraShakeController& shake = *CameraShakeController::Instance;
    CameraNoise& noise = *shake.VirtualCamera;
    Edge::onShapeExit.Raise(nullptr);
    // Leaves the first shake with roughly 0.3 seconds to run, so the two really overlap.
    game.Step(10);
    shake.StartSequence(shake.ExplodeCamera(1.0f, 3.0f));
    // A started sequence runs its first part at once, so one frame's share is already gone before
    // the next step.
    EXPECT_NEAR(shake.shakeTimer, 1.0f - Time::deltaTime(), 1e-5f);

    int frames = 0;
    while (shake.shakeTimer > 0.0f && frames < 100) {
        const float before = shake.shakeTimer;
        game.Step(1);
        ++frames;
        // On the last frame one shake alone may use up the timer, so a drop of two shares is not
        // demanded there.
        if (shake.shakeTimer > 0.0f) {
            EXPECT_NEAR(shake.shakeTimer, before - 2.0f * Time::deltaTime(), 1e-5f);
        }
        // The newer shake resumes last, so its amplitude and duration set the gain.
        EXPECT_NEAR(noise.amplitudeGain, 3.0f * std::max(shake.shakeTimer, 0.0f), 1e-4f);
    }
    // The timer starts at 59/60 and loses 2/60 a frame. After 29 frames 1/60 is left, and the 30th
    // takes it to zero or below: half the time a lone one-second shake would need.
    EXPECT_EQ(frames, 30);
    game.Step(1);
    EXPECT_EQ(noise.amplitudeGain, 0.0f);
}

// A camera rig in a bare scene with two distinct positions; each test sets the rotations it needs.
// The fixture is declared below the constructor but is ready when its body runs, since members are
// initialised first.
struct ScrollRig {
    ScrollRig() {
        GameObject* rig = fixture.CreateObject("CameraRig");
        scroll = rig->AddComponent<CameraScroll>();
        scroll->mainMenuPosition = Vector3(0.0f, 6.0f, -20.0f);
        scroll->gameplayPosition = Vector3(0.0f, 0.0f, -12.0f);
        scroll->scrollDuration = 3.0f;
    }
    Transform& GetTransform() { return scroll->GetTransform(); }
    SceneFixture fixture;
    CameraScroll* scroll = nullptr;
};

using Target = CameraScroll::CameraScrollTargetEnum;
using State = CameraScroll::CameraScrollStateEnum;

// The scroll raises its events only to listeners, so the tests listen.
struct ScrollListener {
    // The handlers hold this object's address, so a listener must stay where it was created.
    ScrollListener() {
        subscriptions.Add(CameraScroll::onCameraScrollStarted,
                          [this](Target target) { heard.push_back(std::string("started ") + ToString(target)); });
        subscriptions.Add(CameraScroll::onCameraScrollComplete,
                          [this](Target target) { heard.push_back(std::string("complete ") + ToString(target)); });
    }
    // Declared before the subscriptions and so destroyed after them, which keeps it alive as long
    // as a handler could write to it.
    std::vector<std::string> heard;
    Subscriptions subscriptions;
};

TEST(CameraScrollTest, SettingATargetWithoutAnimationRaisesStartThenCompleteAtOnce) {
    ScrollRig rig;
    rig.scroll->gameplayRotation = Math::Euler(10.0f, 0.0f, 0.0f);
    // Must exist before the target is set, because both events are raised inside that call.
    ScrollListener listener;
    rig.scroll->SetTargetWithoutAnimation(Target::Gameplay);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"started Gameplay", "complete Gameplay"}));
    EXPECT_EQ(rig.scroll->CameraScrollState, State::Complete);
    EXPECT_TRUE(Math::Equal(rig.GetTransform().Position(), rig.scroll->gameplayPosition));
    EXPECT_TRUE(Math::Equal(rig.GetTransform().Rotation(), rig.scroll->gameplayRotation));
}

// One glide: the pose to head for, and the start and end rotation as Euler angles in degrees.
struct GlideCase {
    const char* name;
    Target target;
    Vector3 fromAngles;
    Vector3 toAngles;
};
// gtest would otherwise print the case as a byte dump, pointer included.
void PrintTo(const GlideCase& glide, std::ostream* out) { *out << glide.name; }

class CameraGlideTest : public testing::TestWithParam<GlideCase> {};

TEST_P(CameraGlideTest, AGlideArrivesExactlyOnTheTargetPose) {
    const GlideCase& glide = GetParam();
    ScrollRig rig;
    CameraScroll& scroll = *rig.scroll;
    // Both poses get the case's end rotation, so the case works whichever target it names.
    scroll.mainMenuRotation = Math::Euler(glide.toAngles);
    scroll.gameplayRotation = Math::Euler(glide.toAngles);
    // Away from both poses, so the position has to travel in every case as well.
    rig.GetTransform().SetPosition(Vector3(3.0f, -4.0f, -30.0f));
    rig.GetTransform().SetRotation(Math::Euler(glide.fromAngles));
    ScrollListener listener;
    scroll.SetTarget(glide.target);
    EXPECT_TRUE(scroll.CanMove());
    const std::string target = ToString(glide.target);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"started " + target}));
    // 600 frames are far more than the three seconds a glide lasts, so only one that never ends
    // fails here.
    ASSERT_TRUE(rig.fixture.StepUntil([&] { return !scroll.CanMove(); }, 600)) << glide.name;
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"started " + target, "complete " + target}));
    EXPECT_TRUE(Math::Equal(rig.GetTransform().Position(), scroll.GetTargetPosition()));
    EXPECT_TRUE(Math::Equal(rig.GetTransform().Rotation(), scroll.GetTargetRotation()));
    // A few frames more, to show that completion is not announced again.
    rig.fixture.Step(5);
    EXPECT_EQ(listener.heard.size(), 2u);
}

// Angles wrap at 360, so -20 and 340 are the same tilt, and from 10 to 350 is 20 degrees through
// zero or 340 the other way. The cases approach zero from both sides and across it, and check the
// arrival, not the way taken. The names become test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(BothSidesOfTheSeam, CameraGlideTest,
                         testing::Values(GlideCase{"GameplayLevelFromAbove", Target::Gameplay, {20, 15, 5}, {0, 0, 0}},
                                         GlideCase{
                                             "GameplayLevelFromBelow", Target::Gameplay, {-20, -15, -5}, {0, 0, 0}},
                                         GlideCase{"GameplayAcrossTheSeam", Target::Gameplay, {0, 10, 0}, {0, 350, 0}},
                                         GlideCase{"MainMenuTilted", Target::MainMenu, {40, 60, 0}, {10, 30, 0}}),
                         [](const testing::TestParamInfo<GlideCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quill
