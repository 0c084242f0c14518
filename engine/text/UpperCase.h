// Locale-independent upper case: Unicode's simple, one-to-one mapping (so "ß" stays "ß" and "i"
// always becomes "I", whatever the device's language).
#pragma once

#include <string>

namespace quill {

/// The simple upper-case mapping of `code`; `code` itself when it has none.
char32_t UpperCase(char32_t code);

/// Upper-cases every code point of `text` in place.
void UpperCaseInPlace(std::u32string& text);

} // namespace quill
