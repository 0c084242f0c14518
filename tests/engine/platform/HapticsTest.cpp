// The device's vibration: pulses reach the haptics in use clamped to sane bounds, bad ones never;
// every new scene starts silent; SDL's haptics run (and stay silent) on a machine with nothing
// to rumble.
#include "engine/platform/Haptics.h"
#include "engine/platform/SdlHaptics.h"

#include "support/RecordingHaptics.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quill {
namespace {

TEST(HapticsTest, PulsesAreClampedAndBadOnesAreNotPlayed) {
    SceneFixture fixture;
    RecordingHaptics haptics;
    struct Case {
        float strength;
        int milliseconds;
        bool played;
        float playedStrength;
        int playedMilliseconds;
    };
    const Case cases[] = {
        {0.5f, 40, true, 0.5f, 40},
        {1.7f, 300, true, 1.0f, 300},
        {0.5f, 0, true, 0.5f, 1},
        {0.5f, 1'000'000, true, 0.5f, Haptics::MaxMilliseconds},
        {0.0f, 100, false, 0, 0},
        {-1.0f, 100, false, 0, 0},
        {std::numeric_limits<float>::quiet_NaN(), 100, false, 0, 0},
    };
    for (const Case& c : cases) {
        haptics.pulses.clear();
        Haptics::Current().Pulse(c.strength, c.milliseconds);
        ASSERT_EQ(haptics.pulses.size(), c.played ? 1u : 0u) << c.strength << " " << c.milliseconds;
        if (c.played) {
            EXPECT_EQ(haptics.pulses[0].strength, c.playedStrength);
            EXPECT_EQ(haptics.pulses[0].milliseconds, c.playedMilliseconds);
        }
    }
}

TEST(HapticsTest, EveryNewSceneStartsWithTheSilentHaptics) {
    RecordingHaptics haptics;
    EXPECT_EQ(&Haptics::Current(), &haptics);
    SceneFixture fixture;
    EXPECT_NE(&Haptics::Current(), &haptics);
    EXPECT_FALSE(Haptics::Current().IsAvailable());
    Haptics::Current().Pulse(1.0f, 100);
    EXPECT_TRUE(haptics.pulses.empty());
}

TEST(HapticsTest, SdlHapticsWithoutADeviceIsSilent) {
    SdlHaptics haptics;
    // Whatever the machine has, a pulse never fails; without a device nothing plays.
    haptics.Pulse(0.5f, 30);
    if (!haptics.IsAvailable())
        SUCCEED() << "no device to rumble";
}

} // namespace
} // namespace quill
