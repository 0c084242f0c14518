// LineBreaker: where a line may break (after spaces, and between CJK characters with the usual
// rules against starting a line with closing punctuation or small kana), and greedy wrapping.
#pragma once

#include "engine/text/ShapedText.h"

#include <cstdint>
#include <vector>

namespace quill {

struct TextLine {
    uint32_t start = 0; // code points [start, end), trailing spaces excluded
    uint32_t end = 0;
    float width = 0.0f; // ems
};

/// Sets the BreakBefore and Space flags of `shaped.flags` from its text.
void MarkLineBreaks(ShapedText& shaped);

/// Splits `shaped` into lines at most `maxWidth` ems wide (no limit when `maxWidth` <= 0). A word
/// wider than a line is broken between clusters; a single cluster wider than a line stands alone.
void BreakLines(const ShapedText& shaped, float maxWidth, std::vector<TextLine>& lines);

} // namespace quill
