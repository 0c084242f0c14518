// Named scenarios for the audio engine: a second of the mix in its busiest moment (a music
// cross-fade under 32 one-shots), the game thread's cost of starting a one-shot, and the start of
// a streamed music clip. Everything renders through the null device, on this thread, so a
// "second" here is the CPU time one second of sound costs.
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
#include "support/OggFile.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace quill {
namespace {

namespace fs = std::filesystem;

constexpr int FramesPerSecond = 60;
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

// Bursts of 32 one-shots per frame on a full voice pool, so that every start also steals.
void BM_StartOneShot(benchmark::State& state) {
    AudioScene rig;
    std::vector<float> shot = Tone(660.0f, 2.0f, 48000);
    auto effect = AudioClip::FromSamples("shot", shot, 1, 48000);
    long long allocations = 0;
    int64_t starts = 0;
    for (auto _ : state) {
        const long long before = HeapAllocations();
        for (int i = 0; i < 32; ++i)
            rig.effects->PlayOneShot(effect);
        allocations += HeapAllocations() - before;
        starts += 32;
        state.PauseTiming();
        rig.scene.Tick(Time::FixedStep);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(starts);
    state.counters["allocations_per_start"] = static_cast<double>(allocations) / static_cast<double>(starts);
}
BENCHMARK(BM_StartOneShot)->Unit(benchmark::kMicrosecond);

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
