/*
 * Turns recorded corner times into a position along the outline, and packs the paces of cleared
 * levels into bytes and back. The bytes carry no field names, so the writing and reading sides
 * must agree on the order of fields and on the limits. Corner times are stored as steps from the
 * one before, starting at the entry, so the times read back never decrease; the search in
 * CornersAt relies on that order.
 */
#include "game/replay/GhostPace.h"

#include "engine/core/ByteCodec.h"

#include <algorithm>

namespace quill {

float ShapePace::CornersAt(float playMs) const {
    if (cornerMs.empty() || playMs <= static_cast<float>(enterMs))
        return 0.0f;
    // The first corner is reached from the entry; every later one from the corner before.
    auto next = std::upper_bound(cornerMs.begin(), cornerMs.end(), playMs,
                                 [](float ms, uint32_t corner) { return ms < static_cast<float>(corner); });
    if (next == cornerMs.end())
        return static_cast<float>(cornerMs.size());
    // With the entry at 200 and corners at 500 and 900, a time of 350 gives 0.5 and 700 gives 1.5.
    // Exactly 500 gives 1, because the search looks for a strictly later corner.
    const auto passed = static_cast<size_t>(next - cornerMs.begin());
    const float from = static_cast<float>(passed == 0 ? enterMs : cornerMs[passed - 1]);
    const float to = static_cast<float>(*next);
    const float fraction = to > from ? (playMs - from) / (to - from) : 1.0f;
    return static_cast<float>(passed) + std::clamp(fraction, 0.0f, 1.0f);
}

// The first match wins. The pointer leads into shapes, so it must not be used after that vector
// changes or goes away.
const ShapePace* LevelPace::Find(int32_t shapeId, int32_t shapeClass, int32_t completion) const {
    for (const ShapePace& shape : shapes)
        if (shape.shapeId == shapeId && shape.shapeClass == shapeClass && shape.completion == completion)
            return &shape;
    return nullptr;
}

namespace GhostPaceSection {

namespace {

using PaceResult = Result<std::vector<LevelPace>>;

bool ReadInt(ByteReader& in, int32_t& value) {
    int64_t raw = 0;
    // A number that does not fit is refused instead of being cut down to 32 bits, and value is
    // then left untouched.
    if (!in.Signed(raw) || raw < INT32_MIN || raw > INT32_MAX)
        return false;
    value = static_cast<int32_t>(raw);
    return true;
}

bool ReadCount(ByteReader& in, uint32_t& value) {
    uint64_t raw = 0;
    if (!in.Varint(raw, UINT32_MAX))
        return false;
    value = static_cast<uint32_t>(raw);
    return true;
}

bool ReadShape(ByteReader& in, ShapePace& shape) {
    uint64_t corners = 0;
    // Every corner takes at least one byte, so a count above the bytes left means damage. Refusing
    // it before the resize avoids a large allocation for a short input.
    if (!ReadInt(in, shape.shapeId) || !ReadInt(in, shape.shapeClass) || !ReadInt(in, shape.completion) ||
        !ReadCount(in, shape.enterMs) || !in.Varint(corners, MaxCorners) || corners > in.Left())
        return false;
    shape.cornerMs.resize(corners);
    uint32_t at = shape.enterMs;
    for (uint32_t& corner : shape.cornerMs) {
        uint32_t step = 0;
        // Added in 64 bits so that an overflow shows: 4294967290 plus a step of 10 exceeds
        // UINT32_MAX and is refused, where a 32-bit sum would wrap round to 4.
        if (!ReadCount(in, step) || uint64_t(at) + step > UINT32_MAX)
            return false;
        corner = at += step;
    }
    return true;
}

bool ReadLevel(ByteReader& in, LevelPace& level) {
    uint64_t shapes = 0;
    if (!ReadInt(in, level.levelId) || !ReadInt(in, level.difficulty) || !ReadCount(in, level.clearMs) ||
        !ReadCount(in, level.loadFrame) || !ReadInt(in, level.livesLost) || !in.Varint(shapes, MaxShapes) ||
        shapes > in.Left())
        return false;
    level.shapes.resize(shapes);
    for (ShapePace& shape : level.shapes)
        if (!ReadShape(in, shape))
            return false;
    return true;
}

} // namespace

std::string Write(const std::vector<LevelPace>& levels) {
    ByteWriter out;
    // Entries beyond the limit are dropped, as are extra shapes and corners below, because the
    // reading side refuses larger counts.
    out.Varint(std::min(levels.size(), MaxLevels));
    for (size_t l = 0; l < std::min(levels.size(), MaxLevels); ++l) {
        const LevelPace& level = levels[l];
        out.Signed(level.levelId);
        out.Signed(level.difficulty);
        out.Varint(level.clearMs);
        out.Varint(level.loadFrame);
        out.Signed(level.livesLost);
        const size_t shapes = std::min(level.shapes.size(), MaxShapes);
        out.Varint(shapes);
        for (size_t s = 0; s < shapes; ++s) {
            const ShapePace& shape = level.shapes[s];
            out.Signed(shape.shapeId);
            out.Signed(shape.shapeClass);
            out.Signed(shape.completion);
            out.Varint(shape.enterMs);
            const size_t corners = std::min(shape.cornerMs.size(), MaxCorners);
            out.Varint(corners);
            // Corners come in order: each as the time since the one before.
            uint32_t at = shape.enterMs;
            for (size_t c = 0; c < corners; ++c) {
                // The inner minimum keeps the unsigned difference from wrapping when a corner is
                // earlier than the one before. Entry 200 with corners 500, 450 and 900 is written
                // as 300, 0 and 400, and reads back as 500, 500 and 900.
                out.Varint(shape.cornerMs[c] - std::min(at, shape.cornerMs[c]));
                at = std::max(at, shape.cornerMs[c]);
            }
        }
    }
    return std::move(out.Bytes());
}

Result<std::vector<LevelPace>> Read(std::string_view bytes) {
    ByteReader in(bytes);
    uint64_t count = 0;
    if (!in.Varint(count, MaxLevels) || count > in.Left())
        return PaceResult::Failure("the level paces have a bad count");
    std::vector<LevelPace> levels(count);
    for (size_t i = 0; i < levels.size(); ++i)
        if (!ReadLevel(in, levels[i]))
            return PaceResult::Failure("level pace " + std::to_string(i + 1) + " is damaged");
    // Leftover bytes mean that the layout did not match, so the whole input is refused, not
    // returned in part.
    if (in.Left() != 0)
        return PaceResult::Failure("the level paces have bytes beyond their end");
    return levels;
}

} // namespace GhostPaceSection

} // namespace quill
