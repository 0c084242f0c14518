// Players heard through the null device: when a sound starts, how long it lasts, what stops it,
// and which voices the limit keeps.
#include "AudioTestRig.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

// Cuts out a range given in stereo frames, two floats each. The result is a view into the caller's
// samples, and the range must lie within them, since subspan does not check it.
std::span<const float> FramesOf(std::span<const float> stereo, size_t first, size_t count) {
    return stereo.subspan(first * 2, count * 2);
}

TEST(AudioSourceTest, OneShotSoundsInTheBlockOfTheFrameThatStartedIt) {
    AudioRig rig;
    // 0.05 s at 48 kHz is 2400 samples, three blocks of 800.
    auto tap = SineClip(0.5f, 440.0f, 0.05f);
    rig.Frames(3);
    EXPECT_EQ(Rms(rig.Last()), 0.0f);
    rig.source->PlayOneShot(tap);
    rig.Frames(1);
    ASSERT_EQ(rig.Last().size(), size_t{FramesPerGameFrame * 2});
    // From the block's first frame: the clip starts at a zero crossing, so look a few frames in.
    EXPECT_GT(Peak(FramesOf(rig.Last(), 0, 20)), 0.1f);
    EXPECT_NEAR(Rms(rig.Last()), 0.5f / std::sqrt(2.0f), 0.01f);
    rig.Frames(3); // 0.05 s is three frames: it has ended
    EXPECT_EQ(Rms(rig.Last()), 0.0f);
}

TEST(AudioSourceTest, OneShotsOverlapAndAddUp) {
    AudioRig rig;
    auto level = LevelClip(0.1f, 0.5f);
    rig.source->PlayOneShot(level);
    rig.source->PlayOneShot(level, 2.0f);
    rig.Frames(1);
    // The second argument scales the clip and may go above 1: 0.1 + 0.1 * 2 = 0.3.
    EXPECT_NEAR(rig.Last()[100], 0.3f, 1e-5f);
    EXPECT_EQ(rig.audio->SoundingVoices(), 2);
    EXPECT_FALSE(rig.source->IsPlaying()) << "one-shots are not the player's own clip";
}

TEST(AudioSourceTest, OwnClipPlaysForItsLengthAndReportsItsTime) {
    AudioRig rig;
    rig.source->clip = LevelClip(0.25f, 0.5f);
    EXPECT_FLOAT_EQ(rig.source->clip->Length(), 0.5f);
    rig.source->Play();
    EXPECT_TRUE(rig.source->IsPlaying());
    // 15 frames of 1/60 s are 0.25 s, half the clip.
    rig.Frames(15);
    EXPECT_NEAR(rig.source->Time(), 0.25f, 1e-4f);
    EXPECT_NEAR(Rms(rig.Last()), 0.25f, 1e-5f);
    rig.Frames(15); // 30 frames are exactly 0.5 s: its last sample has been rendered
    EXPECT_FALSE(rig.source->IsPlaying());
    // At the natural end the time goes back to 0 and does not stay at the clip's length.
    EXPECT_EQ(rig.source->Time(), 0.0f);
    rig.Frames(1);
    EXPECT_EQ(Rms(rig.Last()), 0.0f);
    // The device renders a block on each tick, the silent one after the end included: 31 blocks of
    // 800 stereo frames.
    EXPECT_EQ(rig.All().size(), size_t{31 * FramesPerGameFrame * 2});
}

TEST(AudioSourceTest, PlayAgainRestartsAndStopFadesOutWithinMilliseconds) {
    AudioRig rig;
    rig.source->clip = LevelClip(0.25f, 1.0f);
    rig.source->Play();
    rig.Frames(10);
    // Play on a sounding clip starts it over, and the time reads 0 before another block has been
    // rendered. If the old voice kept sounding beside the new one, the level below would be 0.5
    // and not 0.25.
    rig.source->Play();
    EXPECT_EQ(rig.source->Time(), 0.0f);
    rig.Frames(1);
    EXPECT_NEAR(rig.source->Time(), 1.0f / 60.0f, 1e-4f);
    EXPECT_NEAR(rig.Last()[600], 0.25f, 1e-5f) << "the restarted voice alone";

    rig.source->Stop();
    // The player counts as stopped at once, although its fade is rendered in the next block.
    EXPECT_FALSE(rig.source->IsPlaying());
    rig.Frames(1);
    // Cutting the voice off inside the block would show as a step of 0.25.
    EXPECT_LT(LargestStep(rig.Last()), 0.01f) << "the stop fades, it does not click";
    // After FadeOutFrames the rest of the block must be exactly zero.
    EXPECT_EQ(Peak(FramesOf(rig.Last(), MixerCore::FadeOutFrames, FramesPerGameFrame - MixerCore::FadeOutFrames)),
              0.0f);
}

TEST(AudioSourceTest, PauseHoldsThePlaceAndDisablingThePlayerSilencesIt) {
    AudioRig rig;
    rig.source->clip = LevelClip(0.5f, 1.0f);
    rig.source->Play();
    rig.Frames(6);
    rig.source->Pause();
    rig.Frames(6);
    EXPECT_FALSE(rig.source->IsPlaying());
    EXPECT_EQ(Rms(rig.Last()), 0.0f);
    rig.source->UnPause();
    rig.Frames(6);
    EXPECT_TRUE(rig.source->IsPlaying());
    // Six frames before the pause and six after it make 0.2 s; the six paused frames do not count.
    EXPECT_NEAR(rig.source->Time(), 0.2f, 1e-4f);

    // Both kinds of sound are active when the player is disabled, the resumed clip and a one-shot,
    // and both have to end. Last() holds the second block after that, so a short fade in the first
    // would not be measured.
    rig.source->PlayOneShot(LevelClip(0.2f, 1.0f));
    rig.source->SetEnabled(false);
    rig.Frames(2);
    EXPECT_EQ(Rms(rig.Last()), 0.0f);
    EXPECT_EQ(rig.audio->SoundingVoices(), 0);
    rig.source->Play(); // a disabled player plays nothing
    EXPECT_FALSE(rig.source->IsPlaying());
}

// With three voices allowed, the own clip is both the oldest and the quietest, yet it keeps its
// place. The one-shots compete for the other two, so 0.02 and 0.04 give way to 0.08 and 0.16, and
// the sum is 0.25.
TEST(AudioSourceTest, PastTheVoiceLimitTheNewestSoundsWinAndTheOwnClipStays) {
    AudioSystemOptions options;
    options.voices = 3;
    AudioRig rig(options);
    rig.source->clip = LevelClip(0.01f, 1.0f);
    rig.source->Play();
    // Levels that tell the voices apart by their sum: 0.01 + any two of these.
    for (float level : {0.02f, 0.04f, 0.08f, 0.16f})
        rig.source->PlayOneShot(LevelClip(level, 1.0f));
    rig.Frames(1);
    EXPECT_EQ(rig.audio->SoundingVoices(), 3);
    EXPECT_TRUE(rig.source->IsPlaying());
    EXPECT_NEAR(rig.Last()[FramesPerGameFrame], 0.01f + 0.08f + 0.16f, 1e-5f);
}

TEST(AudioSourceTest, AnUnknownGroupPlaysIntoTheMasterWithOneLine) {
    // The capture is set up before the rig, so that it is in place for whatever the sounds log.
    LogCapture log;
    AudioRig rig;
    rig.source->outputGroup = "Ambience";
    rig.source->PlayOneShot(LevelClip(0.1f, 0.5f));
    rig.source->PlayOneShot(LevelClip(0.1f, 0.5f));
    rig.Frames(1);
    // Both one-shots are heard at full level, 0.1 + 0.1, while the missing group is logged once
    // and not once per sound.
    EXPECT_NEAR(rig.Last()[10], 0.2f, 1e-5f);
    EXPECT_EQ(log.Count("\"Ambience\", which does not exist"), 1);
}

TEST(AudioSourceTest, WithoutAnAudioSystemPlayersStaySilentAndQuiet) {
    // This scene is built without the rig and has no AudioSystem, so both play calls must do
    // nothing and the tick must still run.
    Scene scene;
    auto* source = scene.CreateObject("Player")->AddComponent<AudioSource>();
    source->clip = LevelClip(0.1f, 0.5f);
    source->Play();
    source->PlayOneShot(source->clip);
    scene.Tick(Time::FixedStep);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);
}

} // namespace
} // namespace quill
