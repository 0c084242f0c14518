// GlyphBitmap: one glyph's single-channel image and how it sits on the pen.
#pragma once

#include <cstdint>
#include <vector>

namespace quill {

/// A glyph rendered at the base size and its placement relative to the pen on the baseline, in
/// pixels (left to the right, top upwards).
struct GlyphBitmap {
    int32_t width = 0;
    int32_t height = 0;
    int32_t left = 0;
    int32_t top = 0;
    std::vector<uint8_t> pixels; // width * height, top row first
};

} // namespace quill
