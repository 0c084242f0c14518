// TextRaster: draws laid-out glyph quads on the CPU the way a distance-field text shader does
// (threshold at 0.5, one pixel of smoothing), so tests can check pixels and people can look.
#pragma once

#include "engine/text/TextLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quill {

struct GrayImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels; // coverage 0..255, top row first

    uint8_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

/// Draws `layout`'s quads, moved by `offset`, into `image` (coverage is combined by maximum).
void RasterizeLayout(const TextLayoutResult& layout, const GlyphAtlasImage& atlas, glm::vec2 offset, GrayImage& image);

/// Writes `image` as white text on a dark background to a PNG file; false when it cannot.
bool WriteGrayPng(const GrayImage& image, const std::string& path);

} // namespace quill
