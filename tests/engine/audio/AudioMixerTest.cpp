// The mixer's faders and master bus, measured on the rendered signal.
#include "AudioTestRig.h"

#include "engine/audio/Decibels.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <limits>

namespace quill {
namespace {

// Drops a fader to -80 dB and raises it again in consecutive game frames, then looks for jumps in
// the rendered signal. The clip is a constant level, so a change between samples can come from the
// gain alone.
TEST(AudioMixerTest, FadersGlideToMinus80AndBackWithoutSteps) {
    AudioRig rig;
    rig.source->outputGroup = "MusicSub1";
    rig.source->clip = LevelClip(0.5f, 2.0f);
    rig.source->Play();
    rig.Frames(1);
    const size_t before = rig.All().size();
    ASSERT_TRUE(rig.audio->Mixer().SetFloat("MusicSub1Vol", -80.0f));
    rig.Frames(1);
    ASSERT_TRUE(rig.audio->Mixer().SetFloat("MusicSub1Vol", 0.0f));
    rig.Frames(1);
    // Starts one stereo frame before the first change, so that a jump on the very first faded
    // sample is measured too. The span is taken after the last tick because rendering more can
    // reallocate the captured vector.
    std::span<const float> fades(rig.All().data() + before - 2, rig.All().size() - before + 2);
    // The full swing of 0.5 spread over the ramp, with a little room for rounding.
    EXPECT_LT(LargestStep(fades), 0.5f / MixerCore::GainRampFrames * 1.05f);
    // Gives the left sample of a frame counted from the first fader change; the factor of 2 skips
    // the right channel.
    const auto atFrame = [&](size_t frame) { return rig.All()[before + frame * 2]; };
    // Exact zero is expected: a plain conversion of -80 dB is a gain of 0.0001, which would leave
    // 0.00005 of the 0.5 level.
    EXPECT_EQ(atFrame(FramesPerGameFrame - 1), 0.0f) << "-80 dB is silence";
    EXPECT_NEAR(atFrame(2 * FramesPerGameFrame - 1), 0.5f, 1e-6f);
    EXPECT_NEAR(atFrame(MixerCore::GainRampFrames / 2), 0.25f, 0.01f) << "half way through the glide";
}

TEST(AudioMixerTest, GroupGainsMultiplyDownTheTree) {
    struct Case {
        const char* group;
        std::vector<std::pair<const char*, float>> decibels;
        float expected; // of a 0.5 level
    };
    const float minusInfinity = -std::numeric_limits<float>::infinity();
    // Two halved faders in one path give 0.5 * 0.5 * 0.5 = 0.125. A fader outside the sound's
    // path, such as MusicSub1Vol for MusicSub2, must leave the level at 0.5.
    const std::vector<Case> cases = {
        {"MusicSub1", {}, 0.5f},
        {"MusicSub1", {{"MusicMasterVol", GainToDecibels(0.5f)}, {"MusicSub1Vol", GainToDecibels(0.5f)}}, 0.125f},
        {"MusicSub2", {{"MusicSub1Vol", -80.0f}}, 0.5f},
        {"MusicSub2", {{"MusicMasterVol", minusInfinity}}, 0.0f},
        {"SFX", {{"SFXMasterVol", minusInfinity}}, 0.0f},
        {"SFX", {{"SFXMasterVol", -120.0f}}, 0.0f},
        {"SFX", {{"SFXMasterVol", 1.0f}}, 0.5f * DecibelsToGain(1.0f)},
        {"SFX", {{"MusicMasterVol", -80.0f}}, 0.5f},
    };
    for (const Case& c : cases) {
        // Fader settings stay with the mixer, so each case gets a rig of its own.
        AudioRig rig;
        for (const auto& [name, value] : c.decibels)
            ASSERT_TRUE(rig.audio->Mixer().SetFloat(name, value)) << name;
        rig.source->outputGroup = c.group;
        rig.source->PlayOneShot(LevelClip(0.5f, 1.0f));
        rig.Frames(1);
        // In interleaved stereo, index 800 is the left sample of frame 400, the middle of the
        // block.
        EXPECT_NEAR(rig.Last()[FramesPerGameFrame], c.expected, 1e-5f) << c.group;
    }
}

TEST(AudioMixerTest, ParametersReadBackHeldToTheFaderRange) {
    LogCapture log;
    AudioRig rig;
    AudioMixer& mixer = rig.audio->Mixer();
    // Starts at a value that is not the default, so that reading 0 below proves GetFloat wrote it.
    float value = 123.0f;
    EXPECT_TRUE(mixer.GetFloat("MusicMasterVol", value));
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(mixer.SetFloat("MusicMasterVol", -6.0206f));
    mixer.GetFloat("MusicMasterVol", value);
    EXPECT_FLOAT_EQ(value, -6.0206f);
    mixer.SetFloat("SFXMasterVol", -std::numeric_limits<float>::infinity());
    mixer.GetFloat("SFXMasterVol", value);
    EXPECT_EQ(value, -80.0f);
    mixer.SetFloat("SFXMasterVol", 40.0f);
    mixer.GetFloat("SFXMasterVol", value);
    EXPECT_EQ(value, 20.0f);

    // The call still returns true, because the parameter exists; the refusal shows in the log and
    // in the kept value of 20.
    EXPECT_TRUE(mixer.SetFloat("SFXMasterVol", std::numeric_limits<float>::quiet_NaN()));
    mixer.GetFloat("SFXMasterVol", value);
    EXPECT_EQ(value, 20.0f) << "a NaN changes nothing";
    EXPECT_EQ(log.Count("SFXMasterVol refused"), 1);

    // An unknown name must return false and leave the caller's variable as it was.
    value = 7.0f;
    EXPECT_FALSE(mixer.SetFloat("AmbienceVol", 0.0f));
    EXPECT_FALSE(mixer.GetFloat("AmbienceVol", value));
    EXPECT_EQ(value, 7.0f);
}

// All 40 voices start in the same block and in phase, so their sum would peak near 40 * 0.9 = 36.
// Half a second is rendered from a one-second clip, so none has ended when the voices are counted.
// The peak is taken over the whole capture, which includes the limiter's first reaction.
TEST(AudioMixerTest, TheLimiterHoldsFortyLoudVoicesUnderFullScale) {
    AudioRig rig;
    auto loud = SineClip(0.9f, 220.0f, 1.0f);
    for (int i = 0; i < 40; ++i)
        rig.source->PlayOneShot(loud);
    rig.Frames(30);
    EXPECT_EQ(rig.audio->SoundingVoices(), 40);
    EXPECT_LT(Peak(rig.All()), 1.0f);
    EXPECT_LE(Peak(rig.All()), MixerCore::LimiterThreshold + 1e-6f);
    EXPECT_GT(Rms(rig.Last()), 0.3f) << "turned down, not silenced";
}

// A peak of 0.5 must come through within 0.001 either way, so a limiter that turns quiet sound up
// fails as well.
TEST(AudioMixerTest, TheLimiterLeavesQuietSoundAlone) {
    AudioRig rig;
    rig.source->PlayOneShot(SineClip(0.5f, 220.0f, 1.0f));
    rig.Frames(10);
    EXPECT_NEAR(Peak(rig.All()), 0.5f, 1e-3f);
}

} // namespace
} // namespace quill
