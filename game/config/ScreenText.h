// ScreenText: the texts the screens show, by text code, in the player's language. Every label,
// button and message of the panels goes through here, so the language choice lives in one place.
#pragma once

#include <string>
#include <string_view>

namespace quill::ScreenText {

/// The text for `code` in the player's language; the code itself when no language defines it.
std::string Get(std::string_view code);
/// The same in upper case (locale-independent), as the panels show their texts.
std::string Upper(std::string_view code);
/// The player's language is written right to left.
bool IsRightToLeft();

} // namespace quill::ScreenText
