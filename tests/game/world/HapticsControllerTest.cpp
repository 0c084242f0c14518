// The vibrations: a completed shape gives a short pulse, a lost life a longer and stronger one,
// a sun effect's burst one of its own; with the player's haptics choice off nothing vibrates.
#include "game/world/HapticsController.h"

#include "engine/core/GameObject.h"
#include "game/frame/GameEvents.h"
#include "game/levels/LevelShape.h"
#include "game/levels/ShapeReferee.h"
#include "game/persistence/AccessibilitySettings.h"
#include "game/player/Player.h"
#include "game/world/SunController.h"
#include "support/GameFixture.h"
#include "support/RecordingHaptics.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

using Pulse = HapticsController::Pulse;

// The size is asserted first so that the loop cannot index past a shorter recording. A failed
// assertion here leaves only this helper, not the calling test.
void ExpectPulses(const RecordingHaptics& haptics, const std::vector<Pulse>& expected, const char* what) {
    ASSERT_EQ(haptics.pulses.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(haptics.pulses[i].strength, expected[i].Strength) << what << " " << i;
        EXPECT_EQ(haptics.pulses[i].milliseconds, expected[i].Milliseconds) << what << " " << i;
    }
}

TEST(HapticsControllerTest, ACompletedShapeBuzzesShortlyALostLifeLongerAndOffMeansNothing) {
    GameFixture game;
    RecordingHaptics haptics; // after the scene, which starts with the silent haptics
    HapticsController& controller = *HapticsController::Instance;
    EXPECT_LT(controller.ShapeCompletedPulse.Milliseconds, controller.LifeLostPulse.Milliseconds);
    game.StartNewGame(1);
    // The same events are raised with the choice on and then off, so the empty recording in the
    // second pass can be put down to the setting.
    for (bool on : {true, false}) {
        AccessibilitySettings::Instance->SetHaptics(on);
        haptics.pulses.clear();
        LevelShape* shape = game.StepUntilShapeLoaded();
        ASSERT_NE(shape, nullptr);
        ShapeReferee::onLevelShapeSuccess.Raise(shape);
        // Read just before the failure, so the check below measures the loss from this event
        // alone.
        const int lives = Player::Instance->Lives;
        // The failure is given a shape of its own, since the first has already been reported as
        // completed.
        LevelShape* next = game.StepUntilShapeLoaded();
        ASSERT_NE(next, nullptr);
        ShapeReferee::onLevelShapeFailed.Raise(next, LevelFailureReason::AIWon);
        // This holds in both passes: it shows that the failure was handled even when nothing
        // vibrated.
        ASSERT_EQ(Player::Instance->Lives, lives - 1) << "the chaser's win cost a life";
        if (on)
            ExpectPulses(haptics, {controller.ShapeCompletedPulse, controller.LifeLostPulse}, "haptics on");
        else
            ExpectPulses(haptics, {}, "haptics off");
        // Gives back the lost life so that the second pass is not played with fewer lives.
        Player::Instance->Lives = 3;
    }
}

TEST(HapticsControllerTest, ASunEffectsBurstVibratesOnce) {
    GameFixture game;
    RecordingHaptics haptics;
    // The recorder is already in place here, so a pulse caused by starting the game would also
    // break the count of one.
    UIControllerEvents::onStartNewGame.Raise(1);
    game.StepSeconds(0.5);
    SunController& sun = *SunController::Instance;
    bool done = false;
    // The callback marks the end of the effect. It writes to a local by reference, which stays
    // valid because the test steps the game within the same scope.
    sun.StartSequence(sun.ExecuteShakeSun(nullptr, [&] { done = true; }));
    ASSERT_TRUE(game.StepUntil([&] { return done; }, 60 * 10));
    ExpectPulses(haptics, {HapticsController::Instance->SunBurstPulse}, "one burst");
}

} // namespace
} // namespace quill
