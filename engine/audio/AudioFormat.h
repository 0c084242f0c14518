// AudioFormat: the one format the mixer works in (48 kHz, stereo, 32-bit float, interleaved) and
// the conversion of decoded sound into it. Clips are converted once when loaded; streams as they
// are decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quill {

inline constexpr int MixRate = 48000;
inline constexpr int MixChannels = 2;

/// Decoded sound as its file holds it: interleaved floats in -1..1.
struct DecodedAudio {
    std::vector<float> samples;
    int channels = 0;
    int sampleRate = 0;

    size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

/// `audio` as stereo frames at the mix rate: mono is doubled, channels past the second dropped,
/// other rates resampled linearly.
std::vector<float> ToMixFormat(const DecodedAudio& audio);

/// Frames at the mix rate for `frames` at `sampleRate` (rounded up).
int64_t MixFrames(int64_t frames, int sampleRate);

/// Converts a stream of source frames to the mix format as they come (linear interpolation).
/// Feed it source frames, take output frames; it keeps what it needs between calls.
class StreamResampler {
public:
    void Reset(int channels, int sampleRate);
    /// Adds `frames` source frames of `channels` planar channel arrays (as decoders give them).
    void Feed(const float* const* planar, size_t frames);
    /// Writes up to `frames` stereo output frames; returns how many were ready. With `ended` the
    /// last source frame is held to the end, so nothing is left behind.
    size_t Take(float* stereo, size_t frames, bool ended);

private:
    std::vector<float> pending; // stereo source frames not yet passed
    double position = 0.0;      // in source frames, from pending's first
    double step = 1.0;
    int channels = 2;
};

} // namespace quill
