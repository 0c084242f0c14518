/*
 * Encodes a clip recording as a compact little-endian byte string and decodes it with checks.
 * After the header come styles, outlines, points, frames and strokes, and Write and ReadBody must
 * keep to the same order. Outlines and frames store only their sizes; the reader rebuilds their
 * first indices as running sums. Each reading step returns an empty string on success or a
 * description of the fault; ReadBody stops at the first fault and Read turns it into a failed
 * Result.
 */
#include "engine/render/ClipFile.h"

#include <cstring>

namespace quill {

namespace ClipFile {

namespace {

using ClipResult = Result<ClipRecording>;

// Magic, version, frame rate and five 32-bit counts: 28 bytes.
constexpr size_t HeaderSize = 4 + 2 + 2 + 5 * 4;
// Color, glow and a 16-bit width: 10 bytes. CheckCounts relies on this size, so it must change
// together with ReadStyles and Write.
constexpr size_t StyleSize = 4 + 4 + 2;
constexpr size_t PointSize = 4;

class Writer {
public:
    void Bytes(const void* data, size_t size) { out.append(static_cast<const char*>(data), size); }
    void U8(uint8_t value) { out.push_back(static_cast<char>(value)); }
    // Low byte first whatever the machine's own order: 0x1234 is stored as 34 12.
    void U16(uint16_t value) {
        U8(static_cast<uint8_t>(value & 0xFF));
        U8(static_cast<uint8_t>(value >> 8));
    }
    void U32(uint32_t value) {
        U16(static_cast<uint16_t>(value & 0xFFFF));
        U16(static_cast<uint16_t>(value >> 16));
    }
    // Seven bits per byte, lowest first, with the top bit set on each byte except the last: 300
    // becomes AC 02. Values below 128 take one byte.
    void Varint(uint32_t value) {
        while (value >= 0x80) {
            U8(static_cast<uint8_t>(value | 0x80));
            value >>= 7;
        }
        U8(static_cast<uint8_t>(value));
    }
    std::string out;
};

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes(bytes) {}
    // Cannot wrap below zero, because each read checks what is left before it advances the
    // position.
    size_t Left() const { return bytes.size() - at; }
    bool U8(uint8_t& value) {
        if (Left() < 1)
            return false;
        value = static_cast<uint8_t>(bytes[at++]);
        return true;
    }
    bool U16(uint16_t& value) {
        uint8_t low = 0, high = 0;
        if (!U8(low) || !U8(high))
            return false;
        value = static_cast<uint16_t>(low | (high << 8));
        return true;
    }
    bool U32(uint32_t& value) {
        uint16_t low = 0, high = 0;
        if (!U16(low) || !U16(high))
            return false;
        value = static_cast<uint32_t>(low) | (static_cast<uint32_t>(high) << 16);
        return true;
    }
    /// At most five bytes, and the fifth carries no bits beyond 32.
    bool Varint(uint32_t& value) {
        value = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            uint8_t byte = 0;
            if (!U8(byte))
                return false;
            // Only bits 28 to 31 remain for the fifth byte, so 0x0F is its maximum. A set
            // continuation bit exceeds that too, so no sixth byte is ever read.
            if (shift == 28 && byte > 0x0F)
                return false;
            value |= static_cast<uint32_t>(byte & 0x7F) << shift;
            if (!(byte & 0x80))
                return true;
        }
        return false;
    }
    bool Bytes(void* data, size_t size) {
        if (Left() < size)
            return false;
        std::memcpy(data, bytes.data() + at, size);
        at += size;
        return true;
    }

private:
    std::string_view bytes;
    size_t at = 0;
};

// Folds the sign into the lowest bit so that small differences in either direction stay short as
// varints: 0, -1, 1, -2 become 0, 1, 2, 3. The result fits 32 bits for values from -2^31 to 2^31 -
// 1.
uint32_t ZigZag(int64_t value) { return static_cast<uint32_t>(value < 0 ? ((-value) << 1) - 1 : value << 1); }

int64_t UnZigZag(uint32_t value) {
    // The 64-bit 1ull keeps value + 1 from wrapping at 0xFFFFFFFF, which yields -2^31. A value of
    // 3 gives -(4 >> 1) = -2.
    return (value & 1) ? -static_cast<int64_t>((value + 1ull) >> 1) : static_cast<int64_t>(value >> 1);
}

struct Counts {
    uint32_t styles = 0, outlines = 0, points = 0, strokes = 0, frames = 0;
};

// Must run before the arrays are resized: counts that are too large, or that the remaining bytes
// cannot hold, are refused before memory is taken for them.
std::string CheckCounts(const Counts& counts, size_t left) {
    if (counts.styles > MaxStyles || counts.outlines > MaxOutlines || counts.points > MaxPoints ||
        counts.strokes > MaxStrokes || counts.frames > MaxFrames)
        return "a count is beyond its limit";
    // Every varint is at least a byte, so the counts alone say how many bytes must follow.
    const uint64_t least = uint64_t(counts.styles) * StyleSize + counts.outlines + uint64_t(counts.points) * PointSize +
                           uint64_t(counts.strokes) * 2 + counts.frames;
    // One style, one outline, three points, one stroke and one frame need at least 10 + 1 + 12 + 2
    // + 1 = 26 bytes. Longer varints are caught later, when a read runs out of bytes.
    if (least > left)
        return "it is shorter than its counts say";
    return {};
}

std::string ReadStyles(Reader& in, ClipRecording& clip, uint32_t count) {
    clip.styles.resize(count);
    for (ClipRecording::Style& style : clip.styles)
        if (!in.Bytes(style.color, 4) || !in.Bytes(style.glow, 4) || !in.U16(style.width))
            return "it ends inside a style";
    return {};
}

std::string ReadOutlines(Reader& in, ClipRecording& clip, uint32_t count, uint32_t points) {
    clip.outlines.resize(count);
    uint64_t next = 0;
    for (ClipRecording::Outline& outline : clip.outlines) {
        uint32_t packed = 0;
        if (!in.Varint(packed))
            return "an outline's size is cut or malformed";
        // The lowest bit is the closed flag and the rest is the point count: 9 means four points,
        // closed.
        outline.pointCount = packed >> 1;
        outline.closed = (packed & 1) != 0;
        if (outline.pointCount == 0 || outline.pointCount > MaxOutlinePoints)
            return "an outline has no points or too many";
        // The start is not stored but follows from the sizes before it: outlines of 4 and 3 points
        // start at 0 and 4. The sum was checked against the point count in the previous round, so
        // the cast loses nothing.
        outline.firstPoint = static_cast<uint32_t>(next);
        next += outline.pointCount;
        if (next > points)
            return "the outlines hold more points than the file";
    }
    // With an exact match, each point belongs to exactly one outline.
    if (next != points)
        return "the outlines hold fewer points than the file";
    return {};
}

std::string ReadPoints(Reader& in, ClipRecording& clip, uint32_t count) {
    clip.points.resize(count);
    for (ClipRecording::Point& point : clip.points) {
        uint16_t x = 0, y = 0;
        if (!in.U16(x) || !in.U16(y))
            return "it ends inside a point";
        // Coordinates are signed and travel as their 16-bit pattern, so 0xFFFF comes back as -1.
        point.x = static_cast<int16_t>(x);
        point.y = static_cast<int16_t>(y);
    }
    return {};
}

std::string ReadFrames(Reader& in, ClipRecording& clip, uint32_t count, uint32_t strokes) {
    clip.frames.resize(count);
    uint64_t next = 0;
    for (ClipRecording::Frame& frame : clip.frames) {
        if (!in.Varint(frame.strokeCount))
            return "a frame's size is cut or malformed";
        // Only the upper limit is checked, so a frame without strokes is valid, unlike an outline
        // without points.
        if (frame.strokeCount > MaxFrameStrokes)
            return "a frame has too many strokes";
        frame.firstStroke = static_cast<uint32_t>(next);
        next += frame.strokeCount;
        if (next > strokes)
            return "the frames hold more strokes than the file";
    }
    if (next != strokes)
        return "the frames hold fewer strokes than the file";
    return {};
}

std::string ReadStrokes(Reader& in, ClipRecording& clip, uint32_t count) {
    clip.strokes.resize(count);
    for (const ClipRecording::Frame& frame : clip.frames) {
        // Differences start again from 0 in each frame, as they do in Write.
        int64_t previous = 0;
        for (uint32_t i = 0; i < frame.strokeCount; ++i) {
            // In range because ReadFrames has already shown that the frames cover the strokes
            // exactly.
            ClipRecording::Stroke& stroke = clip.strokes[frame.firstStroke + i];
            uint32_t delta = 0;
            if (!in.Varint(delta) || !in.Varint(stroke.style))
                return "a stroke is cut or malformed";
            // Added as signed 64-bit numbers, so that a sum below zero or beyond 32 bits is seen
            // by the next check instead of wrapping to a valid index.
            const int64_t outline = previous + UnZigZag(delta);
            if (outline < 0 || outline >= static_cast<int64_t>(clip.outlines.size()))
                return "a stroke names an outline that is not there";
            if (stroke.style >= clip.styles.size())
                return "a stroke names a style that is not there";
            stroke.outline = static_cast<uint32_t>(outline);
            previous = outline;
        }
    }
    return {};
}

std::string ReadBody(Reader& in, ClipRecording& clip) {
    char magic[4] = {};
    uint16_t version = 0, framesPerSecond = 0;
    if (!in.Bytes(magic, 4) || std::memcmp(magic, Magic, 4) != 0)
        return "it is not a clip file";
    if (!in.U16(version) || version != Version)
        return "it has version " + std::to_string(version) + ", not " + std::to_string(Version);
    Counts counts;
    if (!in.U16(framesPerSecond) || !in.U32(counts.styles) || !in.U32(counts.outlines) || !in.U32(counts.points) ||
        !in.U32(counts.strokes) || !in.U32(counts.frames))
        return "its header is cut";
    if (framesPerSecond == 0 || framesPerSecond > MaxFramesPerSecond)
        return "its frame rate " + std::to_string(framesPerSecond) + " is out of range";
    clip.framesPerSecond = framesPerSecond;
    // The steps below depend on each other as well as on the byte order: ReadOutlines needs the
    // point count from the header, and ReadStrokes needs the styles, outlines and frames already
    // filled in.
    if (std::string fault = CheckCounts(counts, in.Left()); !fault.empty())
        return fault;
    if (std::string fault = ReadStyles(in, clip, counts.styles); !fault.empty())
        return fault;
    if (std::string fault = ReadOutlines(in, clip, counts.outlines, counts.points); !fault.empty())
        return fault;
    if (std::string fault = ReadPoints(in, clip, counts.points); !fault.empty())
        return fault;
    if (std::string fault = ReadFrames(in, clip, counts.frames, counts.strokes); !fault.empty())
        return fault;
    if (std::string fault = ReadStrokes(in, clip, counts.strokes); !fault.empty())
        return fault;
    // Leftover bytes mean that the counts and the content disagree, so the clip is refused as a
    // whole.
    if (in.Left() != 0)
        return "it has bytes past its last frame";
    return {};
}

} // namespace

// Checks nothing itself. The outlines must cover the points in sequence without gaps, because
// firstPoint is not written and Read rebuilds it from the sizes. The frames must likewise cover
// the strokes in sequence, and their sizes must add up to the stroke count in the header, or Read
// refuses the result.
std::string Write(const ClipRecording& clip) {
    Writer out;
    // Counts each varint as one byte, so this is the least size; the string grows if some take
    // more.
    out.out.reserve(HeaderSize + clip.styles.size() * StyleSize + clip.points.size() * PointSize +
                    clip.strokes.size() * 2 + clip.outlines.size() + clip.frames.size());
    out.Bytes(Magic, 4);
    out.U16(Version);
    out.U16(static_cast<uint16_t>(clip.framesPerSecond));
    for (size_t count :
         {clip.styles.size(), clip.outlines.size(), clip.points.size(), clip.strokes.size(), clip.frames.size()})
        out.U32(static_cast<uint32_t>(count));
    for (const ClipRecording::Style& style : clip.styles) {
        out.Bytes(style.color, 4);
        out.Bytes(style.glow, 4);
        out.U16(style.width);
    }
    for (const ClipRecording::Outline& outline : clip.outlines)
        out.Varint(outline.pointCount * 2 + (outline.closed ? 1 : 0));
    for (const ClipRecording::Point& point : clip.points) {
        out.U16(static_cast<uint16_t>(point.x));
        out.U16(static_cast<uint16_t>(point.y));
    }
    for (const ClipRecording::Frame& frame : clip.frames)
        out.Varint(frame.strokeCount);
    for (const ClipRecording::Frame& frame : clip.frames) {
        // Strokes store the step from the previous outline: outlines 5, 7, 6 give 5, 2, -1,
        // written as 10, 4, 1. The first one in a frame is measured from 0.
        int64_t previous = 0;
        for (uint32_t i = 0; i < frame.strokeCount; ++i) {
            const ClipRecording::Stroke& stroke = clip.strokes[frame.firstStroke + i];
            out.Varint(ZigZag(static_cast<int64_t>(stroke.outline) - previous));
            out.Varint(stroke.style);
            previous = stroke.outline;
        }
    }
    // The explicit move is needed because a member of a local object is not moved on return by
    // itself.
    return std::move(out.out);
}

Result<ClipRecording> Read(std::string_view bytes) {
    ClipRecording clip;
    Reader in(bytes);
    // A fault found halfway leaves the clip partly filled; it is dropped here, and the caller gets
    // only the message.
    if (std::string fault = ReadBody(in, clip); !fault.empty())
        return ClipResult::Failure("not a usable clip: " + fault);
    return clip;
}

} // namespace ClipFile

} // namespace quill
