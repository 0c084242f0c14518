// ShapedText: a text after shaping, independent of size and box: glyphs in ems, the bidi runs,
// and per code point its advance and where lines may break.
#pragma once

#include "engine/text/Font.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quill {

struct ShapedGlyph {
    uint32_t glyph = 0;
    uint32_t font = 0;    // index in the font collection
    uint32_t cluster = 0; // the first code point of the cluster it draws
    float advance = 0.0f; // ems
    float offsetX = 0.0f; // ems, x right
    float offsetY = 0.0f; // ems, y up
};

/// Consecutive code points of one direction level, font and script, shaped together.
struct ShapedRun {
    uint32_t start = 0; // code points [start, end)
    uint32_t end = 0;
    uint32_t glyphStart = 0; // glyphs [glyphStart, glyphEnd), in visual order
    uint32_t glyphEnd = 0;
    uint8_t level = 0; // bidi embedding level: odd is right to left
};

struct ShapedParagraph {
    uint32_t start = 0; // code points [start, end), without the line break that ends it
    uint32_t end = 0;
    bool rightToLeft = false;
};

/// Per code point flags.
enum CodePointFlag : uint8_t {
    ClusterStart = 1, // a glyph cluster starts here: lines may only break at such points
    BreakBefore = 2,  // a line may break before this code point
    Space = 4,        // white space: dropped at the end of a line
};

struct ShapedText {
    std::u32string text; // normalised: line breaks are '\n', tabs spaces, other controls removed
    std::vector<ShapedGlyph> glyphs;
    std::vector<ShapedRun> runs; // in logical order
    std::vector<ShapedParagraph> paragraphs;
    std::vector<float> advance; // per code point: the advance of the cluster it starts, in ems
    std::vector<uint8_t> flags; // per code point: CodePointFlag bits
    FontMetrics metrics;        // the tallest of the fonts used
};

} // namespace quill
