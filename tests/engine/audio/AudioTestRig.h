// A scene with the null audio device keeping what it renders, and the signal measures and clip
// fixtures the audio tests share.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "support/OggFile.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace quill {

inline constexpr int FramesPerGameFrame = 800; // 1/60 s at 48 kHz

class AudioRig {
public:
    explicit AudioRig(AudioSystemOptions options = {}) {
        auto null = std::make_unique<NullAudioDevice>();
        device = null.get();
        device->SetCapture(true);
        audio = &scene.AddSystem<AudioSystem>(std::move(null), std::move(options));
        source = AddSource("Player");
    }

    AudioSource* AddSource(const char* name, const char* group = "Master") {
        AudioSource* added = scene.CreateObject(name)->AddComponent<AudioSource>();
        added->outputGroup = group;
        return added;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            scene.Tick(Time::FixedStep);
    }
    /// The stereo samples of the last frame.
    std::span<const float> Last() const { return device->LastBlock(); }
    /// Every sample rendered so far.
    const std::vector<float>& All() const { return device->Captured(); }

    Scene scene;
    NullAudioDevice* device = nullptr;
    AudioSystem* audio = nullptr;
    AudioSource* source = nullptr;
};

inline float Rms(std::span<const float> samples) {
    double sum = 0.0;
    for (float sample : samples)
        sum += static_cast<double>(sample) * sample;
    return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

inline float Peak(std::span<const float> samples) {
    float peak = 0.0f;
    for (float sample : samples)
        peak = std::max(peak, std::fabs(sample));
    return peak;
}

/// The largest change between two successive samples of one channel.
inline float LargestStep(std::span<const float> stereo) {
    float largest = 0.0f;
    for (size_t i = 2; i < stereo.size(); ++i)
        largest = std::max(largest, std::fabs(stereo[i] - stereo[i - 2]));
    return largest;
}

/// A constant level on both channels: gains show directly in the output.
inline std::shared_ptr<const AudioClip> LevelClip(float level, float seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * 48000) * 2, level);
    return AudioClip::FromSamples("level", samples, 2, 48000);
}

/// A mono sine of `amplitude` at `hertz`.
inline std::vector<float> Sine(float amplitude, float hertz, float seconds, int sampleRate) {
    std::vector<float> samples(static_cast<size_t>(seconds * static_cast<float>(sampleRate)));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = amplitude * std::sin(2.0f * 3.14159265f * hertz * static_cast<float>(i) / sampleRate);
    return samples;
}

inline std::shared_ptr<const AudioClip> SineClip(float amplitude, float hertz, float seconds) {
    return AudioClip::FromSamples("sine", Sine(amplitude, hertz, seconds, 48000), 1, 48000);
}

} // namespace quill
