/*
 * Turns audio of other rates and channel counts into interleaved stereo at MixRate, by linear
 * interpolation between neighbouring source frames. ToMixFormat converts a whole sound at once.
 * StreamResampler does the same in pieces: after Reset, Feed appends decoded frames to a pending
 * buffer and Take reads from it, carrying the fractional read position from one call to the next.
 */
#include "engine/audio/AudioFormat.h"

#include <algorithm>
#include <cmath>

namespace quill {

namespace {

// The left and right samples of frame `frame` of interleaved `samples` with `channels`.
void StereoAt(const float* samples, size_t frame, int channels, float& left, float& right) {
    const float* at = samples + frame * static_cast<size_t>(channels);
    left = at[0];
    // Mono goes to both sides; channels beyond the second are ignored.
    right = channels > 1 ? at[1] : at[0];
}

} // namespace

int64_t MixFrames(int64_t frames, int sampleRate) {
    if (sampleRate <= 0 || frames <= 0)
        return 0;
    // Rounds up, so a partly covered last frame still counts: 3 frames at twice the mix rate give
    // 2.
    return (frames * MixRate + sampleRate - 1) / sampleRate;
}

std::vector<float> ToMixFormat(const DecodedAudio& audio) {
    const size_t frames = audio.Frames();
    if (frames == 0 || audio.channels <= 0 || audio.sampleRate <= 0)
        return {};
    const size_t outFrames = static_cast<size_t>(MixFrames(static_cast<int64_t>(frames), audio.sampleRate));
    std::vector<float> out(outFrames * 2);
    const double step = static_cast<double>(audio.sampleRate) / MixRate;
    for (size_t i = 0; i < outFrames; ++i) {
        const double at = static_cast<double>(i) * step;
        // Both indices stop at the last frame, which is then held. At half the mix rate the step
        // is 0.5, and frames a, b become a, (a + b) / 2, b, b.
        const size_t first = std::min(static_cast<size_t>(at), frames - 1);
        const size_t second = std::min(first + 1, frames - 1);
        const float t = static_cast<float>(at - static_cast<double>(first));
        float l0, r0, l1, r1;
        StereoAt(audio.samples.data(), first, audio.channels, l0, r0);
        StereoAt(audio.samples.data(), second, audio.channels, l1, r1);
        out[i * 2] = l0 + (l1 - l0) * t;
        out[i * 2 + 1] = r0 + (r1 - r0) * t;
    }
    return out;
}

void StreamResampler::Reset(int sourceChannels, int sampleRate) {
    pending.clear();
    position = 0.0;
    step = sampleRate > 0 ? static_cast<double>(sampleRate) / MixRate : 1.0;
    channels = std::max(sourceChannels, 1);
}

void StreamResampler::Feed(const float* const* planar, size_t frames) {
    const size_t start = pending.size();
    pending.resize(start + frames * 2);
    float* out = pending.data() + start;
    for (size_t i = 0; i < frames; ++i) {
        out[i * 2] = planar[0][i];
        out[i * 2 + 1] = channels > 1 ? planar[1][i] : planar[0][i];
    }
}

// Returns fewer frames than asked when the input runs short. Until `ended`, the last pending frame
// waits for its successor: with a step of 0.5 and two frames pending, Take gives two, and four
// once ended.
size_t StreamResampler::Take(float* stereo, size_t frames, bool ended) {
    const size_t available = pending.size() / 2;
    size_t done = 0;
    while (done < frames) {
        const size_t first = static_cast<size_t>(position);
        if (first >= available)
            break;
        size_t second = first + 1;
        if (second >= available) {
            if (!ended)
                break; // wait for the frame that follows
            second = first;
        }
        const float t = static_cast<float>(position - static_cast<double>(first));
        for (int c = 0; c < 2; ++c) {
            const float a = pending[first * 2 + static_cast<size_t>(c)];
            const float b = pending[second * 2 + static_cast<size_t>(c)];
            stereo[done * 2 + static_cast<size_t>(c)] = a + (b - a) * t;
        }
        ++done;
        position += step;
    }
    // Frames wholly behind the read position are not needed again.
    const size_t passed = std::min(static_cast<size_t>(position), available);
    // With a large step the position can lie beyond the buffer, and the excess is kept to skip
    // frames of the next Feed: position 3 with 2 frames pending becomes 1.
    if (passed > 0) {
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(passed * 2));
        position -= static_cast<double>(passed);
    }
    return done;
}

} // namespace quill
