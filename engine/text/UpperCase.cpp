#include "engine/text/UpperCase.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace quill {

namespace {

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
    if (range == std::end(caseRanges) || code < range->first)
        return code;
    if ((code - range->first) % static_cast<char32_t>(range->stride) != 0)
        return code;
    return static_cast<char32_t>(static_cast<int32_t>(code) + range->delta);
}

void UpperCaseInPlace(std::u32string& text) {
    for (char32_t& code : text)
        code = UpperCase(code);
}

} // namespace quill
