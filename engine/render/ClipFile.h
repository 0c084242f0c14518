// ClipFile: the byte format of a ClipRecording. Little-endian throughout:
//
//   "QCLP"  u16 version (1)  u16 framesPerSecond
//   u32 styles  u32 outlines  u32 points  u32 strokes  u32 frames
//   styles   × (u8 colour[4], u8 glow[4], u16 width)
//   outlines × varint(pointCount × 2 + closed)
//   points   × (i16 x, i16 y)
//   frames   × varint(strokeCount)
//   strokes  × (varint zigzag(outline − the frame's previous stroke's outline), varint style)
//
// Each frame's strokes follow the order of the frame list. Outlines referenced in draw order are
// mostly in increasing order, so the delta keeps most references to one byte. The reader trusts
// nothing: every count is checked against its limit and against the bytes left before anything
// is reserved, every index against its table, and a file must end exactly where its data does.
#pragma once

#include "engine/core/Result.h"
#include "engine/render/ClipRecording.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quill {

namespace ClipFile {

inline constexpr char Magic[4] = {'Q', 'C', 'L', 'P'};
inline constexpr uint16_t Version = 1;

// Limits far above any real clip (a 15 s clip has a few hundred frames), low enough that a
// hostile header cannot make the reader reserve much.
inline constexpr uint32_t MaxFramesPerSecond = 240;
inline constexpr uint32_t MaxFrames = 240 * 120;
inline constexpr uint32_t MaxStyles = 1u << 16;
inline constexpr uint32_t MaxOutlines = 1u << 22;
inline constexpr uint32_t MaxPoints = 1u << 24;
inline constexpr uint32_t MaxStrokes = 1u << 24;
inline constexpr uint32_t MaxOutlinePoints = 1u << 12;
inline constexpr uint32_t MaxFrameStrokes = 1u << 14;

/// The bytes of `recording`, which must lie within the limits above (the recorder keeps them).
std::string Write(const ClipRecording& recording);
/// The recording in `bytes`, or the first reason it is not one.
Result<ClipRecording> Read(std::string_view bytes);

} // namespace ClipFile

} // namespace quill
