#include "engine/text/LineBreaker.h"

#include <algorithm>
#include <string_view>

namespace quill {

namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == 0x3000 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A); }

// Characters written without spaces between words, so a line may break between any two.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FDF) || // radicals
           (c >= 0x3000 && c <= 0x30FF) || // CJK punctuation, hiragana, katakana
           (c >= 0x3190 && c <= 0x31FF) || // kanbun, katakana extensions
           (c >= 0x3400 && c <= 0x4DBF) || // ideographs, extension A
           (c >= 0x4E00 && c <= 0x9FFF) || // ideographs
           (c >= 0xF900 && c <= 0xFAFF) || // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) || // full-width and half-width forms
           (c >= 0x20000 && c <= 0x3FFFF); // ideographs, extensions B and later
}

// Closing punctuation, iteration marks, the prolonged sound mark and small kana never start a line.
bool NoBreakBefore(char32_t c) {
    constexpr std::u32string_view closers =
        U"!%),.:;?]}\u00BB\u2019\u201D\u2026\u3001\u3002\u3005\u3009\u300B\u300D\u300F\u3011\u3015\u3017\u3019"
        U"\u301F\u303B\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E\u3095\u3096\u309D\u309E"
        U"\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6\u30FB\u30FC\u30FD\u30FE"
        U"\uFF01\uFF05\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D\uFF5D\uFF60\uFF61\uFF63\uFF64";
    return closers.find(c) != std::u32string_view::npos;
}

// Opening punctuation never ends a line.
bool NoBreakAfter(char32_t c) {
    constexpr std::u32string_view openers =
        U"([{\u00AB\u2018\u201C\u3008\u300A\u300C\u300E\u3010\u3014\u3016\u3018\u301D\uFF08\uFF3B\uFF5B\uFF5F\uFF62";
    return openers.find(c) != std::u32string_view::npos;
}

bool MayBreakBetween(char32_t before, char32_t after) {
    if (IsSpace(after))
        return false; // break after the last of a run of spaces
    if (IsSpace(before) || before == 0x200B)
        return true;
    if (!IsCjk(before) && !IsCjk(after))
        return false;
    return !NoBreakBefore(after) && !NoBreakAfter(before);
}

float Width(const ShapedText& shaped, uint32_t start, uint32_t end) {
    float width = 0.0f;
    for (uint32_t i = start; i < end; ++i)
        width += shaped.advance[i];
    return width;
}

void AddLine(const ShapedText& shaped, uint32_t start, uint32_t end, std::vector<TextLine>& lines) {
    while (end > start && (shaped.flags[end - 1] & Space))
        --end;
    lines.push_back({start, end, Width(shaped, start, end)});
}

// Where an overlong line ends: at the last allowed break, else at the last cluster that still
// fits, else after the first cluster (so every line holds something).
uint32_t OverflowBreak(const ShapedText& shaped, uint32_t lineStart, uint32_t lastBreak, uint32_t overflowing) {
    if (lastBreak > lineStart)
        return lastBreak;
    for (uint32_t i = overflowing; i > lineStart; --i)
        if (shaped.flags[i] & ClusterStart)
            return i;
    uint32_t next = lineStart + 1;
    while (next < shaped.text.size() && !(shaped.flags[next] & ClusterStart))
        ++next;
    return next;
}

void BreakParagraph(const ShapedText& shaped, const ShapedParagraph& paragraph, float maxWidth,
                    std::vector<TextLine>& lines) {
    uint32_t lineStart = paragraph.start;
    while (true) {
        float x = 0.0f;
        uint32_t lastBreak = lineStart;
        uint32_t breakAt = paragraph.end;
        for (uint32_t i = lineStart; i < paragraph.end; ++i) {
            const uint8_t flags = shaped.flags[i];
            if (i > lineStart && (flags & BreakBefore) && (flags & ClusterStart))
                lastBreak = i;
            x += shaped.advance[i];
            if (maxWidth > 0.0f && x > maxWidth && !(flags & Space) && i > lineStart) {
                breakAt = OverflowBreak(shaped, lineStart, lastBreak, i);
                break;
            }
        }
        breakAt = std::min(breakAt, paragraph.end);
        AddLine(shaped, lineStart, breakAt, lines);
        if (breakAt >= paragraph.end)
            return;
        lineStart = breakAt;
        while (lineStart < paragraph.end && (shaped.flags[lineStart] & Space))
            ++lineStart; // spaces at a break belong to neither line
        if (lineStart >= paragraph.end)
            return;
    }
}

} // namespace

void MarkLineBreaks(ShapedText& shaped) {
    const std::u32string& text = shaped.text;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsSpace(text[i]))
            shaped.flags[i] |= Space;
        if (i > 0 && MayBreakBetween(text[i - 1], text[i]))
            shaped.flags[i] |= BreakBefore;
    }
}

void BreakLines(const ShapedText& shaped, float maxWidth, std::vector<TextLine>& lines) {
    lines.clear();
    // A tiny tolerance so that a text laid out at exactly its own width fits on one line.
    const float limit = maxWidth > 0.0f ? maxWidth * (1.0f + 1e-5f) : 0.0f;
    for (const ShapedParagraph& paragraph : shaped.paragraphs)
        BreakParagraph(shaped, paragraph, limit, lines);
}

} // namespace quill
