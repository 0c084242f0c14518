/*
 * Looks code points up in a sorted range table and adds the offset found there; codes outside the
 * table stay as they are. UTF-8 input is decoded, mapped in place and encoded again, so malformed
 * bytes come back as U+FFFD, not as they were. The table is constant and no other state is kept
 * between calls.
 */
#include "engine/text/UpperCase.h"
#include "engine/text/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace quill {

namespace {

// Covers every `stride`-th code from `first` to `last`, both included. With first 0x101, stride 2
// and delta -1, 0x101 maps to 0x100 and 0x102 is left alone.
struct CaseRange {
    char32_t first;
    char32_t last;
    int32_t stride;
    int32_t delta;
};

constexpr CaseRange caseRanges[] = {
#include "engine/text/UpperCaseTable.inc"
};

static_assert(std::size(caseRanges) > 100, "the upper-case table looks truncated");

} // namespace

char32_t UpperCase(char32_t code) {
    // The first range that ends at or after `code`; ranges are sorted and do not overlap.
    const auto* range = std::lower_bound(std::begin(caseRanges), std::end(caseRanges), code,
                                         [](const CaseRange& r, char32_t c) { return r.last < c; });
    // The search looks only at `last`, so a code in the gap before the range found must be ruled
    // out here.
    if (range == std::end(caseRanges) || code < range->first)
        return code;
    if ((code - range->first) % static_cast<char32_t>(range->stride) != 0)
        return code;
    // Added as signed numbers because `delta` can be negative.
    return static_cast<char32_t>(static_cast<int32_t>(code) + range->delta);
}

void UpperCaseInPlace(std::u32string& text) {
    for (char32_t& code : text)
        code = UpperCase(code);
}

} // namespace quill

namespace quill {

namespace {

void AppendUtf8(char32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        // U+00E9 gives C3 A9: the top bits 3 go into the lead byte, the low six (0x29) into the
        // continuation.
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

std::string UpperCaseUtf8(std::string_view text) {
    std::u32string codes;
    DecodeUtf8(text, codes);
    UpperCaseInPlace(codes);
    std::string out;
    // Only a first guess: the size can change, as when one stray byte becomes the three bytes of
    // U+FFFD.
    out.reserve(text.size());
    for (char32_t code : codes)
        AppendUtf8(code, out);
    return out;
}

} // namespace quill
