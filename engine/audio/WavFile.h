// WavFile: reading RIFF/WAVE sound (short effects) and writing the mix to a WAV file
// (`--audio-out`, tests). Reads PCM of 8, 16, 24 and 32 bits and 32-bit float, any channel count;
// writes 16-bit PCM, the form every tool reads.
#pragma once

#include "engine/audio/AudioFormat.h"
#include "engine/core/Result.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace quill {

/// Decodes a whole WAV file's bytes, or says why it cannot (not RIFF/WAVE, an unsupported
/// encoding, no samples). Never reads past `bytes`.
Result<DecodedAudio> DecodeWav(std::span<const uint8_t> bytes);

/// Writes interleaved float samples as a 16-bit PCM WAV file as they come; the sizes in the
/// header are filled in by Close (or the destructor).
class WavWriter {
public:
    /// Creates (or truncates) `path`, or says why it cannot.
    static Result<std::unique_ptr<WavWriter>> Create(const std::filesystem::path& path, int sampleRate = MixRate,
                                                     int channels = MixChannels);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    /// Appends `frames` frames (samples clamped to -1..1). No allocation after the first call.
    void Append(const float* interleaved, size_t frames);
    /// Finishes the header and closes the file; false when a write failed at any point.
    bool Close();
    int64_t FramesWritten() const { return frames; }

private:
    WavWriter() = default;
    std::FILE* file = nullptr;
    std::vector<int16_t> scratch;
    int64_t frames = 0;
    int channels = 2;
    int sampleRate = MixRate;
    bool failed = false;
};

/// The 16-bit PCM WAV file of `interleaved` samples, in memory (test fixtures, tools).
std::vector<uint8_t> EncodeWav(std::span<const float> interleaved, int channels, int sampleRate);

} // namespace quill
