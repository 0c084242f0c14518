// Resources loaded by path from the resources root: "JSON/Levels" is
// <root>/JSON/Levels.json, "Localization/English" is <root>/Localization/English.json (texts
// try .json then .txt). A missing resource is reported as missing, never a crash.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quill {

class Resources {
public:
    /// The resources root; defaults to $QUILLRUN_RESOURCES, else the folder "resources" in or next to
    /// the executable's folder, else the source tree's folder. Main thread only (as is all of this class).
    static const std::filesystem::path& Root();
    /// Overrides the root (tests, tools) and empties the cache; an empty path restores the default.
    static void SetRoot(std::filesystem::path root);

    /// The text of a text resource, or empty when it does not exist or cannot be read.
    /// Paths with ".." or an absolute form are refused (logged) so a resource path from a table
    /// or a remote value cannot reach outside the root.
    static std::optional<std::string> LoadText(std::string_view resourcePath);

    /// Like LoadText, but shares the cached text; the cache keeps it until UnloadUnusedAssets runs
    /// while no caller holds it. Null when missing or refused. A file is read once while cached.
    static std::shared_ptr<const std::string> LoadSharedText(std::string_view resourcePath);

    /// The file a resource path would load from, or empty when no such file exists. Extensions
    /// (".json") are tried in order, then the path as given when it has an extension of its own.
    static std::optional<std::filesystem::path> Locate(std::string_view resourcePath,
                                                       std::initializer_list<std::string_view> extensions);

    /// Drops cached resources that nothing holds any more. Returns how many were released.
    static int UnloadUnusedAssets();
};

} // namespace quill
