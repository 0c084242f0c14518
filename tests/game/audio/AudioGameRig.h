// A headless scene for the game's audio controllers: its own data folder (SceneFixture), the null
// device keeping nothing but each frame's block, and the signal measures the tests read.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "support/SceneFixture.h"

#include <cmath>
#include <memory>
#include <span>
#include <vector>

namespace quill {

/// The device of a scene that has one (the game scene adds it).
inline NullAudioDevice* NullDeviceOf(Scene& scene) {
    AudioSystem* audio = scene.GetSystem<AudioSystem>();
    return audio ? dynamic_cast<NullAudioDevice*>(&audio->Device()) : nullptr;
}

inline float Rms(std::span<const float> samples) {
    double sum = 0.0;
    for (float sample : samples)
        sum += static_cast<double>(sample) * sample;
    return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

/// The last frame's block, past the mixer's 5 ms gain glide (the last quarter).
inline std::span<const float> SettledTail(const NullAudioDevice& device) {
    std::span<const float> block = device.LastBlock();
    return block.subspan(block.size() * 3 / 4);
}

/// A constant level on both channels for `seconds`: gains show directly in the output.
inline std::shared_ptr<const AudioClip> LevelClip(const char* name, float level, float seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * 48000) * 2, level);
    return AudioClip::FromSamples(name, samples, 2, 48000);
}

inline float DecibelsGain(float decibels) { return std::pow(10.0f, decibels / 20.0f); }

} // namespace quill
