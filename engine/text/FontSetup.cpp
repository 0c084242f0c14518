/*
 * Names the game's font files and turns a font name into a path by trying a fixed series of
 * places. The first place that has the file wins, so the environment folder can override a font
 * shipped as a resource.
 */
#include "engine/text/FontSetup.h"

#include "engine/resources/Resources.h"

#include <cstdlib>

#ifndef QUILLRUN_FONTS_DIR
#define QUILLRUN_FONTS_DIR ""
#endif

namespace quill {

namespace fs = std::filesystem;

namespace {

bool IsFile(const fs::path& path) {
    // The overload with an error code makes an unreadable path count as no file instead of
    // throwing.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

} // namespace

FontSetup FontSetup::Game() {
    FontSetup setup;
    setup.roles = {
        {"Heading", {"BebasNeue-Bold.otf", "NotoSans-Bold.ttf"}},
        {"Body", {"NotoSans-Regular.ttf"}},
    };
    setup.fallbacks = {"NotoSansDevanagari-Regular.ttf", "NotoSansArabic-Regular.ttf", "NotoSansHebrew-Regular.ttf",
                       "NotoSansThai-Regular.ttf", "NotoSansCJKjp-Subset.otf"};
    return setup;
}

std::optional<fs::path> LocateFontFile(std::string_view name) {
    if (name.empty())
        return std::nullopt;
    fs::path given(name);
    // An absolute path is final: if it is missing, the other folders are not searched.
    if (given.is_absolute())
        return IsFile(given) ? std::optional<fs::path>(given) : std::nullopt;
    // An unset or empty variable is skipped, as is a folder that lacks this file.
    if (const char* folder = std::getenv("QUILLRUN_FONTS"); folder && *folder && IsFile(fs::path(folder) / given))
        return fs::path(folder) / given;
    if (auto resource = Resources::Locate("Fonts/" + std::string(name), {}))
        return resource;
    // The build copies the fonts from the system's font packages here; see CMakeLists.txt.
    if (const fs::path built = fs::path(QUILLRUN_FONTS_DIR) / given; *QUILLRUN_FONTS_DIR && IsFile(built))
        return built;
    return std::nullopt;
}

} // namespace quill
