// Locale-independent upper case: Unicode's simple, one-to-one mapping (so "ß" stays "ß" and "i"
// always becomes "I", whatever the device's language).
#pragma once

#include <string>
#include <string_view>

namespace quill {

/// The simple upper-case mapping of `code`; `code` itself when it has none.
char32_t UpperCase(char32_t code);

/// Upper-cases every code point of `text` in place.
void UpperCaseInPlace(std::u32string& text);
/// `text` (UTF-8) in upper case, as UTF-8; invalid sequences become U+FFFD.
std::string UpperCaseUtf8(std::string_view text);

} // namespace quill
