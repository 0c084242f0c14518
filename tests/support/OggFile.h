// An Ogg Vorbis encoder for fixtures: the audio tests and benchmarks make their own music files.
#pragma once

#include <filesystem>
#include <span>

namespace quill {

/// Encodes `mono` samples at `sampleRate` as an Ogg Vorbis file; false when it cannot be written.
bool WriteOggFile(const std::filesystem::path& file, std::span<const float> mono, int sampleRate);

} // namespace quill
