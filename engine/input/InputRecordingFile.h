// InputRecordingFile: a recorded run as a file (a replay). Little-endian throughout:
//
//   "QRPL"  u16 version (1)  u32 size of the whole file
//   blob build identity                    (varint length, then the bytes)
//   u32 seed  u64 settings hash  u64 UTC ticks at the start (Clock's)
//   u16 screen width  u16 screen height    (pixels of the recorded run)
//   u32 ready frame                        (the frame the start-up completion was delivered in; 0: none)
//   u32 frames  u64 trace hash             (TraceHash of the recorded frames)
//   varint section count, then each: blob name, blob bytes   (the game's own parts)
//   blob input stream                      (InputRecording.h)
//
// The reader refuses, with the reason, a file larger than MaxBytes, one that is not a replay,
// one from a newer version, one shorter or longer than its size says, and one whose input
// stream does not decode to its frames exactly; nothing is reserved before its bytes are there.
#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quill {

/// The contents of a replay.
struct InputRecording {
    std::string build;
    int32_t seed = 0;
    /// What the game's settings in force hash to (the game defines it).
    uint64_t settingsHash = 0;
    int64_t startUtcTicks = 0;
    uint16_t screenWidth = 0;
    uint16_t screenHeight = 0;
    uint32_t readyFrame = 0;
    uint32_t frames = 0;
    uint64_t traceHash = 0;
    /// Named parts the game keeps with the run, in order.
    std::vector<std::pair<std::string, std::string>> sections;
    std::string input;

    /// The section called `name`, or null.
    const std::string* Section(std::string_view name) const;
};

namespace InputRecordingFile {

inline constexpr char Magic[4] = {'Q', 'R', 'P', 'L'};
inline constexpr uint16_t Version = 1;
/// A long session is a few hundred KiB; this is the most any replay may be.
inline constexpr uint32_t MaxBytes = 4u << 20;
inline constexpr size_t MaxSections = 32;
inline constexpr size_t MaxNameBytes = 64;
inline constexpr size_t MaxBuildBytes = 256;
/// The file name ending of replays.
inline constexpr const char* Extension = ".qreplay";

/// The file's bytes; the recording must lie within the limits above.
std::string Write(const InputRecording& recording);
/// The recording in `bytes`, or the first reason it is refused ("it is truncated: …").
Result<InputRecording> Read(std::string_view bytes);

} // namespace InputRecordingFile

} // namespace quill
