// Limit flashes: whatever brightening is asked for, the limited bloom changes the modelled screen
// brightness by a bounded amount each frame, stays below its ceiling and makes fewer than three
// flashes in any second; the supernova swells and fades through it and still ends as before.
#include "game/world/FlashLimiter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/PostProcessVolume.h"
#include "game/frame/GameEvents.h"
#include "game/persistence/AccessibilitySettings.h"
#include "game/world/SunController.h"
#include "game/world/SunSupernova.h"
#include "support/EventRecorder.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace quill {
namespace {

// Passed as the time step to every limiter call and multiplied into the per-second limits, so the
// bounds checked below are those for one fixed step.
constexpr float Frame = static_cast<float>(Time::FixedStep);
constexpr float Rest = 3.0f;
constexpr float Flare = 600.0f;
// A flash is a pair of opposing changes of at least a tenth of the brightness range.
constexpr float FlashChange = 0.1f;

// The changes of at least FlashChange between successive turning points of `brightness`, by the
// frame each ends on.
std::vector<size_t> FlashChanges(const std::vector<float>& brightness) {
    // Walks the samples once, keeping the last turning point and the current direction. Each swing
    // between turning points is measured when it ends, and only the large ones are recorded.
    std::vector<size_t> ends;
    if (brightness.empty())
        return ends;
    float turn = brightness[0];
    int direction = 0;
    for (size_t i = 1; i < brightness.size(); ++i) {
        const float step = brightness[i] - brightness[i - 1];
        // A level step keeps the previous direction, so a plateau does not split a swing: 0.2,
        // 0.5, 0.5, 0.8 is one rise of 0.6 ending at index 3.
        const int now = step > 0.0f ? 1 : (step < 0.0f ? -1 : direction);
        // Direction 0 means nothing has moved yet, so the first movement only sets the direction
        // and is not taken as a turn.
        if (now != direction && direction != 0) {
            if (std::abs(brightness[i - 1] - turn) >= FlashChange)
                ends.push_back(i - 1);
            // The turning point moves even when the swing was too small to count. In 0.0, 0.5,
            // 0.49, 0.9 the dip is ignored, but the rises on either side of it count separately,
            // ending at indices 1 and 3.
            turn = brightness[i - 1];
        }
        direction = now;
    }
    // The last swing has no reversal after it to close it, so it is measured here. A single sample
    // or a constant series differs by 0 and adds nothing.
    if (std::abs(brightness.back() - turn) >= FlashChange)
        ends.push_back(brightness.size() - 1);
    return ends;
}

// The most flashes (pairs of changes) in any one second.
float MostFlashesInASecond(const std::vector<float>& brightness) {
    const std::vector<size_t> ends = FlashChanges(brightness);
    // Rounded because the division may fall just short of a whole number of frames, and a plain
    // cast would then lose one.
    const size_t window = static_cast<size_t>(std::lround(1.0 / Time::FixedStep));
    size_t most = 0;
    for (size_t first = 0; first < ends.size(); ++first) {
        size_t count = 0;
        // The window is half open: with 60 frames, changes at 10 and 69 share a second but 10 and
        // 70 do not. Trying only windows that begin at a change is enough, as the fullest one can
        // be slid forward to its first change without losing any.
        for (size_t next = first; next < ends.size() && ends[next] < ends[first] + window; ++next)
            ++count;
        most = std::max(most, count);
    }
    // Five changes give 2.5 flashes and pass a limit of fewer than three; six give 3.0 and fail.
    return static_cast<float>(most) / 2.0f;
}

TEST(FlashLimiterTest, AnyWantedFlickerBecomesFewerThanThreeGentleFlashesASecond) {
    const FlashLimiter limiter;
    // A fixed seed makes the random case ask for the same jumps on each run.
    Random::InitState(5);
    struct Case {
        const char* name;
        std::function<float(int)> wanted; // by frame
    };
    // Integer division turns the frame number into blocks: frame / 3 gives three frames at rest,
    // then three flaring, a cycle of six frames or ten a second at 60 steps.
    const Case cases[] = {
        {"a strobe at 10 Hz", [](int frame) { return (frame / 3) % 2 ? Flare : Rest; }},
        {"a flicker at 2.5 Hz", [](int frame) { return (frame / 12) % 2 ? Flare : Rest; }},
        {"pulses at 1 Hz", [](int frame) { return (frame / 30) % 2 ? Flare : Rest; }},
        {"random jumps", [](int) { return Random::Range(0.0f, 1.0f) < 0.1f ? Random::Range(Rest, Flare) : Rest; }},
        {"one flare", [](int frame) { return frame < 240 ? Flare : Rest; }},
    };
    for (const Case& c : cases) {
        float shown = Rest;
        std::vector<float> brightness{limiter.Brightness(shown)};
        for (int frame = 0; frame < 60 * 8; ++frame) {
            // The limited value is fed back as the next starting point, so the limiter itself
            // needs no memory between frames.
            shown = limiter.Step(shown, c.wanted(frame), Frame);
            brightness.push_back(limiter.Brightness(shown));
            const float change = std::abs(brightness.back() - brightness[brightness.size() - 2]);
            ASSERT_LE(change, limiter.MaxBrightnessChangePerSecond * Frame + 1e-5f) << c.name << " frame " << frame;
            ASSERT_LE(brightness.back(), limiter.MaxBrightness + 1e-5f) << c.name;
        }
        EXPECT_LT(MostFlashesInASecond(brightness), 3.0f) << c.name;
    }
}

TEST(FlashLimiterTest, ALimitedStepArrivesExactlyAndNeverPassesThePeak) {
    const FlashLimiter limiter;
    EXPECT_NEAR(limiter.Brightness(limiter.Peak()), limiter.MaxBrightness, 1e-5f);
    EXPECT_NEAR(limiter.Brightness(limiter.HalfBrightnessIntensity), 0.5f, 1e-6f);
    EXPECT_EQ(limiter.Step(10.0f, 10.5f, Frame), 10.5f) << "within the allowed change: exactly there";
    EXPECT_EQ(limiter.Step(limiter.Peak(), Flare, Frame), limiter.Peak());
    float shown = Rest;
    int frames = 0;
    // The exact comparison ends the loop only when a step lands precisely on the peak; the frame
    // bound keeps a limiter that merely approaches it from hanging the test.
    while (shown != limiter.Peak() && frames < 1000) {
        shown = limiter.Step(shown, Flare, Frame);
        ++frames;
    }
    EXPECT_EQ(shown, limiter.Peak());
    // From rest to the ceiling at the allowed rate, a frame either way.
    const float seconds = (limiter.MaxBrightness - limiter.Brightness(Rest)) / limiter.MaxBrightnessChangePerSecond;
    EXPECT_NEAR(frames, seconds / Frame, 1.5f);
    EXPECT_EQ(limiter.Brightness(-4.0f), 0.0f);
}

TEST(FlashLimiterTest, TheSupernovaSwellsAndFadesWithinTheLimitsAndStillEnds) {
    GameFixture game;
    ASSERT_TRUE(AccessibilitySettings::Current().LimitFlashes) << "on from the first run";
    UIControllerEvents::onStartNewGame.Raise(1);
    game.StepSeconds(0.5);
    SunController& sun = *SunController::Instance;
    PostProcessVolume& volume = *sun.Volume;
    const float rest = volume.bloom.intensity;
    // Taken from the supernova itself, so the series is judged by the limits that the effect
    // really uses.
    const FlashLimiter& limiter = sun.SunSupernova->FlareLimiter;
    EventRecorder events;
    sun.StartSupernova();
    std::vector<float> brightness{limiter.Brightness(rest)};
    float peak = rest;
    ASSERT_TRUE(game.StepUntil(
        [&] {
            // The condition doubles as the recorder: it samples the bloom each time it is asked,
            // so neighbouring entries stand for successive frames.
            brightness.push_back(limiter.Brightness(volume.bloom.intensity));
            peak = std::max(peak, volume.bloom.intensity);
            return events.Count("onSupernovaComplete") > 0;
        },
        60 * 60));
    float largestChange = 0.0f;
    for (size_t i = 1; i < brightness.size(); ++i)
        largestChange = std::max(largestChange, std::abs(brightness[i] - brightness[i - 1]));
    EXPECT_LE(largestChange, limiter.MaxBrightnessChangePerSecond * Frame + 1e-5f);
    // Exact equality checks both sides: the bloom reaches the ceiling and does not pass it.
    EXPECT_EQ(peak, limiter.Peak()) << "it still swells to its ceiling";
    EXPECT_LT(MostFlashesInASecond(brightness), 3.0f);
    EXPECT_EQ(volume.bloom.intensity, rest);
    EXPECT_TRUE(events.HasInOrder({"onSupernovaStart", "onSupernovaComplete"}));
}

} // namespace
} // namespace quill
