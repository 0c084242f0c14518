// FontSetup: which font files make up each font role, and where font files are found.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

struct FontRoleFiles {
    std::string role;
    /// The role's own fonts, best first; a later one covers what an earlier one lacks.
    std::vector<std::string> files;
};

struct FontSetup {
    std::vector<FontRoleFiles> roles;
    /// Fonts for scripts the roles' own fonts lack (Devanagari, Arabic, CJK...), tried in order
    /// after a role's own fonts.
    std::vector<std::string> fallbacks;

    /// The game's fonts: "Heading" a condensed display face, "Body" a clean sans, and Noto
    /// fallbacks for Devanagari, Arabic, Hebrew, Thai and Japanese (kana and the kanji the game's
    /// texts use).
    static FontSetup Game();
};

/// The file a font name refers to: an absolute path as it is; otherwise `name` in the folder
/// $QUILLRUN_FONTS, then the resource "Fonts/<name>", then the build's font folder. Empty when
/// none of them has it.
std::optional<std::filesystem::path> LocateFontFile(std::string_view name);

} // namespace quill
