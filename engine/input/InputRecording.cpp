/*
 * Packs frames of input into bytes and unpacks them again, and holds the two conversions that make
 * input repeatable: real time to whole ticks and pixels to grid steps. Writer and reader each keep
 * the last frame and each finger's last step, and both update them through Advance after every
 * frame, so that both sides make the same prediction. Append counts an unchanged frame into a
 * pending hold, else tries a glide, else writes a change. Next undoes this one frame per call, and
 * checks what it decodes before the frame becomes the new last one.
 */
#include "engine/input/InputRecording.h"

#include "engine/core/ByteCodec.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace quill {

namespace {

// The reader tells the kinds of code apart by comparing with these bounds in rising order, which
// leaves a glide six bits to use and a change the five of ChangeFlags.
constexpr uint8_t GlideCode = 0x80;
constexpr uint8_t ChangeCode = 0xC0;
constexpr uint8_t FirstUnknownCode = 0xE0;
constexpr uint32_t LongestHold = 128;
// Eight values from low to high, so an offset counted from GlideLow fills exactly three bits.
constexpr int32_t GlideLow = -3;
constexpr int32_t GlideHigh = 4;
// Far beyond any screen (a quarter unit of a 1080-unit-wide reference), near enough to zero that
// a prediction never overflows.
constexpr int32_t GridLimit = 1 << 20;

// These bits go into the stream as they are, and the fields of a change follow its code in the
// order of the bits.
enum ChangeFlags : uint8_t { TicksChanged = 1, BackPressed = 2, Tripped = 4, FingersChanged = 8, Moved = 16 };

using Steps = std::array<int32_t, RecordedFrame::MaxFingers * 2>;

// Compares place by place in the list, so the same two fingers in swapped order count as changed.
bool SameFingers(const RecordedFrame& a, const RecordedFrame& b) {
    if (a.fingerCount != b.fingerCount)
        return false;
    for (size_t i = 0; i < a.fingerCount; ++i)
        if (a.fingers[i].fingerId != b.fingers[i].fingerId)
            return false;
    return true;
}

// Looks only at the count of a, so it needs SameFingers to have shown first that both counts
// agree.
bool SamePlaces(const RecordedFrame& a, const RecordedFrame& b) {
    for (size_t i = 0; i < a.fingerCount; ++i)
        if (a.fingers[i].x != b.fingers[i].x || a.fingers[i].y != b.fingers[i].y)
            return false;
    return true;
}

bool OnGrid(int64_t steps) { return steps >= -GridLimit && steps <= GridLimit; }

// The place the finger reaches if it repeats its last move. With places within 2^20 of zero, a
// step is at most 2^21, so the sum stays within 3 * 2^20 and fits.
int32_t Predicted(const RecordedFrame& last, const Steps& step, size_t finger, bool y) {
    const RecordedFinger& at = last.fingers[finger];
    return (y ? at.y : at.x) + step[finger * 2 + (y ? 1 : 0)];
}

// Writer and reader keep the same state: a finger that stays in its place in the list keeps its
// last step as the prediction of its next; a new one starts still.
void Advance(RecordedFrame& last, Steps& step, const RecordedFrame& next) {
    for (size_t i = 0; i < next.fingerCount; ++i) {
        const bool kept = i < last.fingerCount && last.fingers[i].fingerId == next.fingers[i].fingerId;
        step[i * 2] = kept ? next.fingers[i].x - last.fingers[i].x : 0;
        step[i * 2 + 1] = kept ? next.fingers[i].y - last.fingers[i].y : 0;
    }
    last = next;
    // Presses and trips belong to a single frame. The reader starts each frame as a copy of last,
    // so without this they would repeat in the next one.
    last.backPresses = 0;
    last.trips = 0;
}

// One frame's code, built on the stack.
struct FrameBytes {
    // A change frame at its largest: the code, ten-byte varints for the ticks and the presses, the
    // trips, the count, and three varints for each finger.
    std::array<uint8_t, InputStreamWriter::LargestFrameBytes> data{};
    size_t size = 0;
    void U8(uint8_t value) { data[size++] = value; }
    // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
    // 0x02.
    void Varint(uint64_t value) {
        while (value >= 0x80) {
            U8(static_cast<uint8_t>(value | 0x80));
            value >>= 7;
        }
        U8(static_cast<uint8_t>(value));
    }
    void Signed(int64_t value) { Varint(ZigZag(value)); }
};

} // namespace

// FrameTickClock ---------------------------------------------------------------------------------

uint32_t FrameTickClock::Next(double realSeconds) {
    constexpr double Band = 1.5;
    // Negative time counts as none. On a 144 Hz display each call adds 6.67 ticks: the first
    // returns 7 and leaves behind at -0.33, and the next three keep 7. The fifth finds 5.33, more
    // than 1.5 away from 7, and returns 5.
    behind += std::max(realSeconds, 0.0) * FrameTicks::PerSecond;
    uint32_t ticks = last;
    if (std::abs(behind - static_cast<double>(last)) > Band)
        ticks = static_cast<uint32_t>(std::clamp(std::lround(behind), 0L, static_cast<long>(FrameTicks::Max)));
    // The remainder carries over, negative when the game ran ahead, so rounding errors do not add
    // up over a run.
    behind -= ticks;
    if (behind > Band)
        behind = 0.0; // a stall longer than the longest frame is lost, as the game loses it
    last = ticks;
    return ticks;
}

// ReferenceGrid ----------------------------------------------------------------------------------

int32_t ReferenceGrid::ToSteps(float pixels, float pixelsPerUnit) {
    const float scale = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
    // At 2 pixels per unit, 10.3 pixels are 5.15 units or 20.6 steps, which round to 21; ToPixels
    // then gives 10.5, the position that both the recorded run and its replay see.
    const float steps = std::nearbyint(pixels / scale * StepsPerUnit);
    // Only NaN differs from itself. It has to be caught here, because the clamp would not remove
    // it and casting it to an integer is undefined; infinities are clamped to the limit.
    if (!(steps == steps))
        return 0;
    return static_cast<int32_t>(std::clamp(steps, -static_cast<float>(GridLimit), static_cast<float>(GridLimit)));
}

float ReferenceGrid::ToPixels(int32_t steps, float pixelsPerUnit) {
    const float scale = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
    return static_cast<float>(steps) / StepsPerUnit * scale;
}

// InputStreamWriter ------------------------------------------------------------------------------

InputStreamWriter::InputStreamWriter(size_t maxBytes) : maxBytes(maxBytes) {
    chunks.reserve(maxBytes / ChunkBytes + 1);
}

// Copies in pieces, since a code may straddle two chunks. A new chunk is added only when used
// stands exactly at the end of those there are, so bytes already stored never move.
void InputStreamWriter::Put(const uint8_t* data, size_t size) {
    while (size > 0) {
        const size_t offset = used % ChunkBytes;
        if (offset == 0 && used / ChunkBytes == chunks.size())
            chunks.push_back(std::make_unique<uint8_t[]>(ChunkBytes));
        const size_t take = std::min(size, ChunkBytes - offset);
        std::memcpy(chunks[used / ChunkBytes].get() + offset, data, take);
        used += take;
        data += take;
        size -= take;
    }
}

// Writes the waiting run as hold codes of at most 128 frames: 300 frames become 0x7F, 0x7F and
// 0x2B, for 128, 128 and 44.
void InputStreamWriter::FlushHold() {
    while (pendingHold > 0) {
        const uint32_t run = std::min(pendingHold, LongestHold);
        const auto code = static_cast<uint8_t>(run - 1);
        Put(&code, 1);
        pendingHold -= run;
    }
}

bool InputStreamWriter::Append(const RecordedFrame& frame) {
    assert(frame.ticks <= FrameTicks::Max && frame.fingerCount <= RecordedFrame::MaxFingers);
    // Tested before any state changes. ByteCount already includes the waiting hold, so flushing it
    // below does not eat into the room kept for this frame.
    if (!HasRoom())
        return false;
    FrameBytes out;
    const bool sameFingers = SameFingers(last, frame);
    const bool still = sameFingers && SamePlaces(last, frame);
    const bool quiet = frame.ticks == last.ticks && frame.backPresses == 0 && frame.trips == 0;
    ++frames;
    if (quiet && still) {
        ++pendingHold;
        // Needed even though nothing moved: it sets the steps to zero, as the reader does for each
        // frame of a hold.
        Advance(last, step, frame);
        return true;
    }
    // The frames held so far come before this one, so their codes must go out first.
    FlushHold();
    if (quiet && sameFingers && frame.fingerCount == 1) {
        const int32_t dx = frame.fingers[0].x - Predicted(last, step, 0, false);
        const int32_t dy = frame.fingers[0].y - Predicted(last, step, 0, true);
        // With dx = -1 and dy = 2 the fields are 2 and 5, and the byte is 0x80 | 2 | 40 = 0xAA.
        if (dx >= GlideLow && dx <= GlideHigh && dy >= GlideLow && dy <= GlideHigh)
            out.U8(static_cast<uint8_t>(GlideCode | (dx - GlideLow) | ((dy - GlideLow) << 3)));
    }
    // Nothing was written if the frame is no glide. At least one flag is set then, because a quiet
    // and still frame has already returned.
    if (out.size == 0) {
        const uint8_t flags = (frame.ticks != last.ticks ? TicksChanged : 0) | (frame.backPresses ? BackPressed : 0) |
                              (frame.trips ? Tripped : 0) | (!sameFingers ? FingersChanged : 0) |
                              (sameFingers && !still ? Moved : 0);
        out.U8(ChangeCode | flags);
        if (flags & TicksChanged)
            out.Signed(static_cast<int64_t>(frame.ticks) - static_cast<int64_t>(last.ticks));
        if (flags & BackPressed)
            out.Varint(frame.backPresses);
        if (flags & Tripped)
            out.U8(frame.trips);
        // Positions are written whole here, not as offsets, since a new finger has no last place
        // to predict from.
        if (flags & FingersChanged) {
            out.Varint(frame.fingerCount);
            for (size_t i = 0; i < frame.fingerCount; ++i) {
                out.Signed(frame.fingers[i].fingerId);
                out.Signed(frame.fingers[i].x);
                out.Signed(frame.fingers[i].y);
            }
        }
        if (flags & Moved)
            for (size_t i = 0; i < frame.fingerCount; ++i) {
                out.Signed(static_cast<int64_t>(frame.fingers[i].x) - Predicted(last, step, i, false));
                out.Signed(static_cast<int64_t>(frame.fingers[i].y) - Predicted(last, step, i, true));
            }
    }
    Put(out.data.data(), out.size);
    Advance(last, step, frame);
    return true;
}

// Adds the waiting hold to the copy without flushing it, so recording can go on afterwards and the
// run can still grow.
std::string InputStreamWriter::Bytes() const {
    std::string bytes;
    bytes.reserve(ByteCount());
    for (size_t chunk = 0; chunk * ChunkBytes < used; ++chunk)
        bytes.append(reinterpret_cast<const char*>(chunks[chunk].get()),
                     std::min(ChunkBytes, used - chunk * ChunkBytes));
    for (uint32_t left = pendingHold; left > 0;) {
        const uint32_t run = std::min(left, LongestHold);
        bytes.push_back(static_cast<char>(run - 1));
        left -= run;
    }
    return bytes;
}

// InputStreamReader ------------------------------------------------------------------------------

InputStreamReader::InputStreamReader(std::string_view bytes, uint32_t frames) : bytes(bytes), frames(frames) {}

// The reader stops once it has its count of frames, so a hold not used up or bytes left over show
// only here.
bool InputStreamReader::AtCleanEnd() const {
    return error.empty() && framesRead == frames && holdLeft == 0 && at == bytes.size();
}

bool InputStreamReader::Fail(std::string_view what) {
    if (error.empty())
        error = std::string(what) + " at frame " + std::to_string(framesRead + 1);
    return false;
}

// On failure last, step and framesRead stay as they were, but frame may be partly filled. The
// error is kept, so later calls fail as well.
bool InputStreamReader::Next(RecordedFrame& frame) {
    if (!error.empty() || framesRead == frames)
        return false;
    frame = last;
    if (holdLeft > 0) {
        --holdLeft;
    } else {
        if (at == bytes.size())
            return Fail("the input ends early");
        const auto code = static_cast<uint8_t>(bytes[at++]);
        if (code < GlideCode) {
            // This frame is the first of the run, so code more remain: 0x2B stands for this one
            // and 43 after it.
            holdLeft = code;
        } else if (code < ChangeCode) {
            if (last.fingerCount != 1)
                return Fail("a glide without one finger down");
            const int64_t x = int64_t(Predicted(last, step, 0, false)) + (code & 7) + GlideLow;
            const int64_t y = int64_t(Predicted(last, step, 0, true)) + ((code >> 3) & 7) + GlideLow;
            if (!OnGrid(x) || !OnGrid(y))
                return Fail("a glide off the grid");
            frame.fingers[0].x = static_cast<int32_t>(x);
            frame.fingers[0].y = static_cast<int32_t>(y);
        } else if (code < FirstUnknownCode) {
            if (!ReadChange(code & 0x1F, frame))
                return false;
        } else {
            return Fail("an unknown code");
        }
    }
    Advance(last, step, frame);
    ++framesRead;
    return true;
}

bool InputStreamReader::ReadChange(uint8_t flags, RecordedFrame& frame) {
    ByteReader in(bytes.substr(at));
    if (flags & TicksChanged) {
        int64_t change = 0;
        const auto longest = static_cast<int64_t>(FrameTicks::Max);
        // The change is bounded before it is added, so a huge value cannot overflow the sum. Zero
        // is refused because Append sets the flag only when the time differs.
        if (!in.Signed(change) || change == 0 || change < -longest || change > longest ||
            static_cast<int64_t>(last.ticks) + change < 0 || static_cast<int64_t>(last.ticks) + change > longest)
            return Fail("a frame time out of range");
        frame.ticks = static_cast<uint32_t>(static_cast<int64_t>(last.ticks) + change);
    }
    uint64_t value = 0;
    if (flags & BackPressed) {
        // InputRecorder caps the presses of a frame at the same 255.
        if (!in.Varint(value, 255) || value == 0)
            return Fail("a bad count of back presses");
        frame.backPresses = static_cast<uint32_t>(value);
    }
    if (flags & Tripped) {
        uint8_t trips = 0;
        if (!in.U8(trips) || trips == 0 || trips > (WentToBackground | CameToForeground))
            return Fail("a bad trip");
        frame.trips = trips;
    }
    if (flags & FingersChanged) {
        if (!in.Varint(value, RecordedFrame::MaxFingers))
            return Fail("a bad count of fingers");
        frame.fingerCount = static_cast<uint8_t>(value);
        for (size_t i = 0; i < frame.fingerCount; ++i) {
            int64_t id = 0, x = 0, y = 0;
            if (!in.Signed(id) || !in.Signed(x) || !in.Signed(y) || id < INT32_MIN || id > INT32_MAX || !OnGrid(x) ||
                !OnGrid(y))
                return Fail("a bad finger");
            frame.fingers[i] = {static_cast<int32_t>(id), static_cast<int32_t>(x), static_cast<int32_t>(y)};
        }
    } else if (flags & Moved) {
        for (size_t i = 0; i < frame.fingerCount; ++i) {
            int64_t dx = 0, dy = 0;
            // A place is at most 2^20 from zero and its prediction 3 * 2^20, so a true offset
            // reaches 4 * 2^20 at most. Dividing by 4 tests that against the grid limit before the
            // sum.
            if (!in.Signed(dx) || !in.Signed(dy) || !OnGrid(dx / 4) || !OnGrid(dy / 4))
                return Fail("a bad move");
            const int64_t x = Predicted(last, step, i, false) + dx, y = Predicted(last, step, i, true) + dy;
            if (!OnGrid(x) || !OnGrid(y))
                return Fail("a move off the grid");
            frame.fingers[i].x = static_cast<int32_t>(x);
            frame.fingers[i].y = static_cast<int32_t>(y);
        }
    }
    // Parsing ran on a separate view, so the stream moves on only after the whole change was read.
    at += in.Offset();
    return true;
}

} // namespace quill
