// Named scenarios for the audio engine and the game's effects: a second of the mix in its busiest
// moment (a music cross-fade under 32 one-shots), the game thread's cost of starting a one-shot
// (through the engine's player, and through the game's effects controller with its real clips),
// the start of a streamed music clip, and the frames while the effects load. Everything renders
// through the null device, on this thread, so a "second" here is the CPU time one second of sound
// costs.
#include "AllocationCounter.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Decibels.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "game/audio/SFXController.h"
#include "game/scene/AudioTemplates.h"
#include "support/OggFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace quill {
namespace {

namespace fs = std::filesystem;

constexpr int FramesPerSecond = 60;

double ThreadCpuMicroseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}
constexpr float MusicSeconds = 40.0f;

std::vector<float> Tone(float hertz, float seconds, int rate) {
    std::vector<float> samples(static_cast<size_t>(seconds * static_cast<float>(rate)));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.3f * std::sin(2.0f * 3.14159265f * hertz * static_cast<float>(i) / static_cast<float>(rate));
    return samples;
}

// A resources root with one music file (44.1 kHz, so the stream also resamples), made once.
const fs::path& MusicRoot() {
    static const fs::path root = [] {
        fs::path folder = fs::temp_directory_path() / ("quillrun-audio-bench-" + std::to_string(::getpid()));
        fs::create_directories(folder / "Audio" / "Music");
        WriteOggFile(folder / "Audio" / "Music" / "Theme.ogg", Tone(220.0f, MusicSeconds, 44100), 44100);
        return folder;
    }();
    return root;
}

struct AudioScene {
    AudioScene() {
        Log::SetConsoleEnabled(false);
        Resources::SetRoot(MusicRoot());
        audio = &scene.AddSystem<AudioSystem>(std::make_unique<NullAudioDevice>());
        music1 = Source("Music1", "MusicSub1");
        music2 = Source("Music2", "MusicSub2");
        effects = Source("SFX", "SFX");
    }
    ~AudioScene() { Resources::SetRoot({}); }
    AudioSource* Source(const char* name, const char* group) {
        auto* source = scene.CreateObject(name)->AddComponent<AudioSource>();
        source->outputGroup = group;
        return source;
    }

    Scene scene;
    AudioSystem* audio = nullptr;
    AudioSource* music1 = nullptr;
    AudioSource* music2 = nullptr;
    AudioSource* effects = nullptr;
};

// Arg 1: the music streams (decoding on the game thread each frame); 0: decoded music, the mix
// alone (what the audio thread does).
void BM_MixSecondWithCrossFadeAnd32OneShots(benchmark::State& state) {
    AudioScene rig;
    const bool streamed = state.range(0) == 1;
    auto music =
        AudioClip::Load("Audio/Music/Theme", streamed ? AudioClip::LoadEnum::Stream : AudioClip::LoadEnum::Decode);
    std::vector<float> shot = Tone(660.0f, 1.5f, 48000);
    auto effect = AudioClip::FromSamples("shot", shot, 1, 48000);
    rig.music1->clip = rig.music2->clip = music;
    rig.music1->Play();
    rig.music2->Play();
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rig.effects->Stop();
        for (int i = 0; i < 32; ++i)
            rig.effects->PlayOneShot(effect);
        state.ResumeTiming();
        for (int i = 0; i < FramesPerSecond; ++i, ++frame) {
            // The music's fade steps, as a cross-fade sets them every frame over 5 s.
            const float t = std::fmod(static_cast<float>(frame) / (5.0f * FramesPerSecond), 1.0f);
            rig.audio->Mixer().SetFloat("MusicSub1Vol", GainToDecibels(1.0f + (0.0001f - 1.0f) * t));
            rig.audio->Mixer().SetFloat("MusicSub2Vol", GainToDecibels(0.0001f + (1.0f - 0.0001f) * t));
            rig.scene.Tick(Time::FixedStep);
        }
    }
    state.counters["voices"] = rig.audio->SoundingVoices();
}
BENCHMARK(BM_MixSecondWithCrossFadeAnd32OneShots)->Arg(0)->Arg(1)->Iterations(30)->Unit(benchmark::kMillisecond);

// One start per iteration, 32 to a frame, on a full voice pool, so that every start also steals.
// The frame between bursts is not timed.
constexpr int StartsPerFrame = 32;

void BM_StartOneShot(benchmark::State& state) {
    AudioScene rig;
    std::vector<float> shot = Tone(660.0f, 2.0f, 48000);
    auto effect = AudioClip::FromSamples("shot", shot, 1, 48000);
    long long allocations = 0;
    int64_t starts = 0;
    for (auto _ : state) {
        const long long before = HeapAllocations();
        rig.effects->PlayOneShot(effect);
        allocations += HeapAllocations() - before;
        if (++starts % StartsPerFrame == 0) {
            state.PauseTiming();
            rig.scene.Tick(Time::FixedStep);
            state.ResumeTiming();
        }
    }
    state.counters["allocations_per_start"] = static_cast<double>(allocations) / static_cast<double>(starts);
}
BENCHMARK(BM_StartOneShot)->Unit(benchmark::kMicrosecond);

// The game's two audio controllers with their real clips, as the game scene builds them.
struct GameAudio {
    GameAudio() {
        Log::SetConsoleEnabled(false);
        Resources::SetRoot({});
        scene.AddSystem<AudioSystem>(std::make_unique<NullAudioDevice>());
        AudioTemplates::Build(scene, scene.CreateObject("Game"));
    }
    // Ticks frames until every effect is in, noting the game thread's CPU time (so that the
    // other programs of a shared machine do not count) of the first frame and of the longest later.
    void TickUntilLoaded(int& frames, double& firstFrameUs, double& longestLaterUs) {
        longestLaterUs = 0.0;
        for (frames = 0; frames == 0 || SFXController::Instance->PendingClips() > 0; ++frames) {
            const double start = ThreadCpuMicroseconds();
            scene.Tick(Time::FixedStep);
            const double spent = ThreadCpuMicroseconds() - start;
            if (frames == 0)
                firstFrameUs = spent;
            else
                longestLaterUs = std::max(longestLaterUs, spent);
        }
    }
    void TickUntilLoaded() {
        int frames = 0;
        double first = 0.0, longest = 0.0;
        TickUntilLoaded(frames, first, longest);
    }

    Scene scene;
};

// SFXController's Play… with its clips in: 0 ButtonClick (a holder), 1 LevelSuccess (the variant's
// draw), 2 the fireworks rocket (one of three, drawn). One call per iteration, as BM_StartOneShot.
void BM_SFXControllerPlay(benchmark::State& state) {
    GameAudio rig;
    rig.TickUntilLoaded();
    SFXController& sfx = *SFXController::Instance;
    using Play = void (SFXController::*)();
    const Play plays[] = {&SFXController::PlayButtonClick, &SFXController::PlayLevelSuccess,
                          &SFXController::PlayFireworksRocket};
    const Play play = plays[state.range(0)];
    long long allocations = 0;
    int64_t starts = 0;
    for (auto _ : state) {
        const long long before = HeapAllocations();
        (sfx.*play)();
        allocations += HeapAllocations() - before;
        if (++starts % StartsPerFrame == 0) {
            state.PauseTiming();
            rig.scene.Tick(Time::FixedStep);
            state.ResumeTiming();
        }
    }
    state.counters["allocations_per_start"] = static_cast<double>(allocations) / static_cast<double>(starts);
}
BENCHMARK(BM_SFXControllerPlay)->ArgName("play")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// From building the audio controllers to the last effect in: the whole stretch (the worker's
// decoding included, frames ticked as fast as they go), and the game thread's CPU time in the
// first frame (the music's start) and in the longest frame after it, the most of 10 runs.
void BM_EffectsLoading(benchmark::State& state) {
    double first = 0.0, longest = 0.0;
    int frames = 0;
    for (auto _ : state) {
        GameAudio rig;
        double runFirst = 0.0, runLongest = 0.0;
        rig.TickUntilLoaded(frames, runFirst, runLongest);
        first = std::max(first, runFirst);
        longest = std::max(longest, runLongest);
    }
    state.counters["first_frame_us"] = first;
    state.counters["longest_later_frame_us"] = longest;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_EffectsLoading)->Unit(benchmark::kMillisecond)->Iterations(10);

// Play() of a streamed clip: opening the file and decoding the second kept ahead of the mix.
void BM_MusicStreamStartUp(benchmark::State& state) {
    AudioScene rig;
    rig.music1->clip = AudioClip::Load("Audio/Music/Theme", AudioClip::LoadEnum::Stream);
    for (auto _ : state) {
        rig.music1->Play();
        state.PauseTiming();
        rig.music1->Stop();
        rig.scene.Tick(Time::FixedStep); // the stream's ring is free again once its fade is rendered
        rig.scene.Tick(Time::FixedStep);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MusicStreamStartUp)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quill
