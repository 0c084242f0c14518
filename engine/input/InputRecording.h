// InputRecording: a run's input frame by frame, small enough to keep. Each frame holds its game
// time in ticks, the fingers down with their positions in quarter units of the interface's
// reference resolution, the presses of the back key and the app's trips to the background. The
// stream codes a frame against the one before:
//
//   0x00–0x7F  hold: 1 to 128 frames exactly like the last (same fingers where they were, same
//              ticks, no key, no trip)
//   0x80–0xBF  glide: one finger, same ticks, at its predicted place (last place plus last
//              step) off by x, y in −3…4: bits 0–2 are x + 3, bits 3–5 are y + 3
//   0xC0–0xDF  a frame that says what changed, flags in bits 0–4:
//              1 ticks (zigzag difference), 2 back presses (count), 4 trips (a byte),
//              8 fingers (count, then zigzag id, x, y of each), 16 moves (zigzag x, y off the
//              predicted place, per finger); no 8 and no 16: every finger stays where it was
//
// so a finger held still costs a byte in 128 frames and one tracing smoothly a byte a frame.
// Recording snaps positions to the quarter-unit grid before the game sees them, so the game of a
// recorded run and of its replay see the same numbers.
#pragma once

#include "engine/core/Time.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

/// Recorded frame times are whole ticks of 1/960 s: the headless step of 1/60 s is 16 ticks
/// exactly, and the longest frame the game takes (Time::MaxDeltaTime) is 96.
struct FrameTicks {
    static constexpr uint32_t PerSecond = 960;
    static constexpr uint32_t FixedStep = 16;
    static constexpr uint32_t Max = 96;
    static double ToSeconds(uint32_t ticks) { return static_cast<double>(ticks) / PerSecond; }
};
static_assert(FrameTicks::FixedStep / double(FrameTicks::PerSecond) == Time::FixedStep);
static_assert(FrameTicks::Max / double(FrameTicks::PerSecond) == Time::MaxDeltaTime);

/// Turns real frame times into ticks. A frame keeps the last frame's ticks while the game clock
/// stays within a tick and a half of the wall clock, so a steady display rate records as one
/// value; time beyond the longest frame is dropped, as the game drops it.
class FrameTickClock {
public:
    uint32_t Next(double realSeconds);

private:
    double behind = 0.0; // wall clock minus game clock, in ticks
    uint32_t last = FrameTicks::FixedStep;
};

/// What the app went through between two frames (bits of RecordedFrame::trips).
enum TripBits : uint8_t { WentToBackground = 1, CameToForeground = 2 };

/// Positions are quarter units of the interface's reference resolution.
struct ReferenceGrid {
    static constexpr float StepsPerUnit = 4.0f;
    /// The grid step nearest to `pixels` at `pixelsPerUnit` (1 when it is not positive).
    static int32_t ToSteps(float pixels, float pixelsPerUnit);
    static float ToPixels(int32_t steps, float pixelsPerUnit);
};

struct RecordedFinger {
    int32_t fingerId = 0;
    int32_t x = 0;
    int32_t y = 0;
};

struct RecordedFrame {
    /// Fingers beyond these are neither recorded nor seen by the game of a recorded run.
    static constexpr size_t MaxFingers = 10;
    uint32_t ticks = FrameTicks::FixedStep;
    uint32_t backPresses = 0;
    uint8_t trips = 0;
    uint8_t fingerCount = 0;
    std::array<RecordedFinger, MaxFingers> fingers{};
};

/// Codes frames into the stream. Storage grows in chunks of 16 KiB up to the limit given, so a
/// frame costs no allocation; Bytes() copies the stream out once, for the file.
class InputStreamWriter {
public:
    static constexpr size_t ChunkBytes = 16 * 1024;
    /// The most one frame can take: a change of everything, ten fingers placed anew.
    static constexpr size_t LargestFrameBytes = 1 + 10 + 10 + 1 + 10 + RecordedFrame::MaxFingers * 3 * 10;

    explicit InputStreamWriter(size_t maxBytes);
    /// Any next frame fits within the limit.
    bool HasRoom() const { return ByteCount() + LargestFrameBytes <= maxBytes; }
    /// Appends one frame. False, with nothing appended, once the stream has no room (HasRoom).
    bool Append(const RecordedFrame& frame);
    uint32_t Frames() const { return frames; }
    /// Bytes coded so far, the waiting hold run included.
    size_t ByteCount() const { return used + (pendingHold + 127) / 128; }
    std::string Bytes() const;

private:
    void Put(const uint8_t* data, size_t size);
    void FlushHold();

    size_t maxBytes;
    std::vector<std::unique_ptr<uint8_t[]>> chunks;
    size_t used = 0;
    uint32_t frames = 0;
    uint32_t pendingHold = 0;
    RecordedFrame last;
    std::array<int32_t, RecordedFrame::MaxFingers * 2> step{}; // each finger's last move, x and y
};

/// Reads frames back from a stream. Anything the writer cannot have written ends it.
class InputStreamReader {
public:
    InputStreamReader(std::string_view bytes, uint32_t frames);
    /// The next frame into `frame`; false at the end or at a fault (Error() says which).
    bool Next(RecordedFrame& frame);
    uint32_t FramesRead() const { return framesRead; }
    /// True once every frame was read and the bytes ended exactly there.
    bool AtCleanEnd() const;
    /// Empty unless the stream is malformed.
    const std::string& Error() const { return error; }

private:
    bool Fail(std::string_view what);
    bool ReadChange(uint8_t flags, RecordedFrame& frame);

    std::string_view bytes;
    size_t at = 0;
    uint32_t frames;
    uint32_t framesRead = 0;
    uint32_t holdLeft = 0;
    RecordedFrame last;
    std::array<int32_t, RecordedFrame::MaxFingers * 2> step{};
    std::string error;
};

} // namespace quill
