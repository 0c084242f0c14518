// The music: the shuffled playlist and its repeat, the cross-fades on the two players, the
// per-frame restart, and the master volume with its record, checked on the rendered signal.

#include "game/audio/MusicController.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OggDecoder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/SaveWriter.h"
#include "engine/resources/Resources.h"
#include "game/persistence/StoredDataController.h"
#include "game/scene/AudioTemplates.h"
#include "tests/game/audio/AudioGameRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quill {
namespace {

// The step times written out in the tests, such as 6.95, 7.05 and 12.1, are worked out from this
// length, so changing it means changing them too.
constexpr float ClipSeconds = 12.0f; // a cross-fade every 7 s, with 2 s of one clip alone between
const float OneDecibel = DecibelsGain(1.0f);

struct Music {
    explicit Music(std::vector<std::shared_ptr<const AudioClip>> clips, int seed = 1) : fixture(seed) {
        Scene& scene = fixture.GetScene();
        scene.AddSystem<AudioSystem>();
        // Looked up through the scene's AudioSystem, so that system must be added first; without
        // it this is null and Level has nothing to read.
        device = NullDeviceOf(scene);
        GameObject* object = fixture.CreateObject("MusicController");
        music = object->AddComponent<MusicController>();
        music->AudioClips = std::move(clips);
        for (int i = 1; i <= 2; ++i) {
            auto* source = fixture.CreateObject("AudioSource" + std::to_string(i), object)->AddComponent<AudioSource>();
            // Each player gets a mixer group of its own, so the two can be faded against each
            // other; Fader reads those gains as MusicSub1Vol and MusicSub2Vol.
            source->outputGroup = "MusicSub" + std::to_string(i);
            (i == 1 ? music->AudioSource1 : music->AudioSource2) = source;
        }
    }
    float Fader(const char* name) const {
        float decibels = 0.0f;
        fixture.GetScene().GetSystem<AudioSystem>()->Mixer().GetFloat(name, decibels);
        return decibels;
    }
    // The test clips are constant, so the RMS is simply clip level times gain: a 0.1 clip at 1 dB
    // reads about 0.112.
    float Level() const { return Rms(SettledTail(*device)); }
    // Takes a time on the scene's clock and steps only what remains, so successive calls must go
    // forward: from 6 s, StepTo(13) steps 7 s.
    void StepTo(double seconds) { fixture.StepSeconds(seconds - Time::timeAsDouble()); }

    // Mutable so that the const Fader can reach the scene; the two pointers below refer to objects
    // this fixture's scene holds.
    mutable SceneFixture fixture;
    NullAudioDevice* device = nullptr;
    MusicController* music = nullptr;
};

// Three different levels, so that the rendered signal alone tells which clip is sounding.
std::vector<std::shared_ptr<const AudioClip>> ThreeClips() {
    return {LevelClip("A", 0.1f, ClipSeconds), LevelClip("B", 0.2f, ClipSeconds), LevelClip("C", 0.3f, ClipSeconds)};
}

TEST(MusicControllerTest, TheShuffledPlaylistPlaysInOrderAndRepeatsTheSameOrder) {
    Music music(ThreeClips());
    // Clip k starts at 7k s; from 7k + 5 to 7k + 7 it sounds alone, at the 1 dB of a first run.
    std::vector<std::string> heard;
    for (int k = 0; k < 6; ++k) {
        // The middle of the stretch where clip k sounds alone: for k = 2 that is 20 s, between 19
        // and 21.
        music.StepTo(7.0 * k + 6.0);
        const std::string name = music.music->AudioSource->clip->Name();
        heard.push_back(name);
        const float level = name == "A" ? 0.1f : name == "B" ? 0.2f : 0.3f;
        EXPECT_NEAR(music.Level(), level * OneDecibel, 1e-3f) << "clip " << k << " " << name;
        EXPECT_NE(music.music->AudioSource1->IsPlaying(), music.music->AudioSource2->IsPlaying())
            << "one player alone between cross-fades";
    }
    // Three names that differ pairwise out of three clips mean each was played once; which order
    // the shuffle chose is left open.
    EXPECT_NE(heard[0], heard[1]);
    EXPECT_NE(heard[1], heard[2]);
    EXPECT_NE(heard[0], heard[2]);
    // The second round must match the first entry by entry, so a new shuffle at the wrap that
    // changed the order would fail here.
    EXPECT_EQ(std::vector(heard.begin() + 3, heard.end()), std::vector(heard.begin(), heard.begin() + 3));
}

TEST(MusicControllerTest, TheCrossFadeStartsFiveSecondsBeforeTheEndOnTheOtherPlayer) {
    Music music({LevelClip("A", 0.2f, ClipSeconds), LevelClip("B", 0.2f, ClipSeconds)});
    MusicController& controller = *music.music;
    music.StepTo(6.95);
    // Kept before the fade, because the controller's AudioSource moves to the other player when it
    // begins. Neither player is assumed to be the first.
    AudioSource* first = controller.AudioSource;
    AudioSource* second = first == controller.AudioSource1 ? controller.AudioSource2 : controller.AudioSource1;
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_FALSE(second->IsPlaying());
    music.StepTo(7.05);
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying()) << "the next clip starts with the fade, on the other player";
    EXPECT_EQ(controller.AudioSource, second);
    const char* outName = first == controller.AudioSource1 ? "MusicSub1Vol" : "MusicSub2Vol";
    const char* inName = first == controller.AudioSource1 ? "MusicSub2Vol" : "MusicSub1Vol";
    // Gains move linearly against each other: equal clips keep the level through the overlap.
    for (double at : {7.5, 8.5, 9.5, 10.5, 11.5}) {
        music.StepTo(at);
        // Fader values are in decibels and only add up as linear gains: halfway, at 9.5 s, both
        // are near -6 dB, which is 0.5 + 0.5.
        const float out = DecibelsGain(music.Fader(outName));
        const float in = DecibelsGain(music.Fader(inName));
        EXPECT_NEAR(out + in, 1.0f, 0.01f) << at;
        // An abrupt switch to the new clip would also give a sum of 1; this catches it, since even
        // at 11.5 s the incoming gain is only about 0.9.
        EXPECT_LT(in, 1.0f) << at;
        EXPECT_NEAR(music.Level(), 0.2f * OneDecibel, 0.01f) << at;
    }
    music.StepTo(12.1);
    EXPECT_NEAR(music.Fader(outName), -80.0f, 0.01f);
    EXPECT_NEAR(music.Fader(inName), 0.0f, 0.01f);
    EXPECT_FALSE(first->IsPlaying()) << "the faded-out player stops";
    EXPECT_TRUE(second->IsPlaying());
}

TEST(MusicControllerTest, AStoppedPlayerStartsTheNextClipInTheNextFrame) {
    Music music(ThreeClips());
    music.fixture.Step(10);
    // Read before the stop. Exactly one more after three frames shows that the restart happened
    // once and not again in each frame.
    const int32_t next = music.music->AudioIndex();
    music.music->AudioSource->Stop();
    music.fixture.Step(3);
    EXPECT_TRUE(music.music->IsPlaying());
    EXPECT_EQ(music.music->AudioIndex(), next + 1);
    EXPECT_GT(music.Level(), 0.05f);
}

TEST(MusicControllerTest, TheMasterVolumeIsOneDecibelAtFirstAndTheSliderLevelOnceSaved) {
    {
        Music music({LevelClip("A", 0.1f, ClipSeconds)});
        music.fixture.Step(2);
        EXPECT_FLOAT_EQ(music.music->GetMusicVolume(), 1.0f);
        EXPECT_NEAR(music.Level(), 0.1f * OneDecibel, 1e-3f);
        // Flushed before looking, so a record still waiting to be written could not be missed.
        SaveWriter::Flush();
        EXPECT_FALSE(StoredDataController::LoadMusicData()) << "a first run writes no music file";
        music.music->SetMusicVolume(-80.0f);
        music.fixture.Step(2);
        // Exactly zero, not just quiet: -80 dB taken as a plain gain would still leave 0.1 ×
        // 0.0001.
        EXPECT_EQ(music.Level(), 0.0f) << "the floor silences the music";
        // Half the amplitude in decibels, about -6.02, which is also the form in which the record
        // keeps it.
        music.music->SetMusicVolume(20.0f * std::log10(0.5f));
        music.fixture.Step(2);
        EXPECT_NEAR(music.Level(), 0.5f * 0.1f, 0.02f);
        SaveWriter::Flush();
        ASSERT_TRUE(StoredDataController::LoadMusicData());
        EXPECT_NEAR(StoredDataController::LoadMusicData()->Volume, -6.02f, 0.01f);
    }
}

TEST(MusicControllerTest, AStoredVolumeOutOfRangeIsClampedWithOneLogLine) {
    // NaN has no nearest bound and falls back to the first-run 1 dB; the others go to the nearer
    // end of -80 to 20.
    struct Case {
        float stored;
        float used;
    } const cases[] = {{NAN, 1.0f}, {INFINITY, 20.0f}, {45.0f, 20.0f}, {-INFINITY, -80.0f}};
    for (const Case& c : cases) {
        Music music(ThreeClips());
        // Saved before the first step, in which the controller takes up the record; the log
        // capture starts after that, so it counts only what follows the save.
        StoredDataController::SaveMusicData(MusicData{c.stored});
        SaveWriter::Flush();
        LogCapture log;
        music.fixture.Step();
        EXPECT_FLOAT_EQ(music.music->GetMusicVolume(), c.used) << c.stored;
        EXPECT_EQ(log.Count("music volume"), 1) << c.stored;
    }
}

TEST(MusicControllerTest, TheGameScenePlaysItsTracksFromTheFirstFrame) {
    SceneFixture fixture;
    GameObject* root = fixture.CreateObject("Game");
    fixture.GetScene().AddSystem<AudioSystem>();
    AudioTemplates::Build(fixture.GetScene(), root);
    ASSERT_TRUE(MusicController::Instance);
    EXPECT_EQ(MusicController::Instance->AudioClips.size(), std::size(AudioTemplates::MusicTracks));
    fixture.Step(30);
    // Real tracks vary in level, so this asks only for audible sound over the whole block.
    EXPECT_GT(Rms(NullDeviceOf(fixture.GetScene())->LastBlock()), 0.01f);
}

// A cross-fade lays a track's last five seconds over the next one's first five: a track that
// opened quietly or ended on silence would leave a hole in the music there.
TEST(MusicControllerTest, TheGameTracksHoldTheirLevelWhereTheCrossFadesOverlapThem) {
    for (const char* track : AudioTemplates::MusicTracks) {
        SCOPED_TRACE(track);
        std::optional<std::filesystem::path> file = Resources::Locate(track, {".ogg"});
        ASSERT_TRUE(file);
        Result<DecodedAudio> decoded = DecodeOggFile(*file);
        ASSERT_TRUE(decoded) << decoded.Error();
        const std::vector<float>& samples = decoded->samples;
        // Samples of all channels per second, since they are interleaved: 48000 Hz in stereo gives
        // 96000.
        const double rate = decoded->sampleRate * decoded->channels;
        const double seconds = static_cast<double>(samples.size()) / rate;
        auto level = [&](double from, double to) {
            const auto at = [&](double t) { return samples.begin() + static_cast<std::ptrdiff_t>(t * rate); };
            // The start is dereferenced, so it must lie before the last sample's end; the end only
            // gives the length and may be the end of the track.
            return Rms(std::span<const float>(&*at(from), static_cast<size_t>(at(to) - at(from))));
        };
        // Each stretch is measured against the track's own average, so quiet and loud tracks meet
        // the same test.
        const float whole = level(0.0, seconds);
        EXPECT_GT(level(0.0, 1.0), whole * 0.5f) << "full level within the first second";
        // The first three seconds of the fade-out, while this track's gain falls from 1 to 0.4 and
        // a gap in it would be heard most.
        EXPECT_GT(level(seconds - 5.0, seconds - 2.0), whole * 0.5f) << "full level to the last bar";
        // About 50 dB under the average: a decaying chord passes, digital silence does not.
        EXPECT_GT(level(seconds - 1.0, seconds - 0.5), whole * 0.003f) << "the last chord rings: no silence after it";
    }
}

} // namespace
} // namespace quill
