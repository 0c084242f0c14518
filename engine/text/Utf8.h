// UTF-8 decoding for the text engine: bad input never stops a text from showing.
#pragma once

#include <string>
#include <string_view>

namespace quill {

/// Appends the code points of `text` to `out`. Every maximal invalid subsequence (a stray
/// continuation byte, a truncated or overlong sequence, a surrogate, a value above U+10FFFF)
/// becomes one U+FFFD, so malformed text still lays out.
void DecodeUtf8(std::string_view text, std::u32string& out);

} // namespace quill
