// Resources loaded by path from the resources root: "JSON/Levels" is
// <root>/JSON/Levels.json, "Localization/English" is <root>/Localization/English.json (texts
// try .json then .txt). A missing resource is reported as missing, never a crash.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quill {

class Resources {
public:
    /// The resources root; defaults to $QUILLRUN_RESOURCES, else the folder "resources" next to
    /// the executable's folder, else the source tree's folder. Main thread only.
    static const std::filesystem::path& Root();
    static void SetRoot(std::filesystem::path root);

    /// The text of a text resource, or empty when it does not exist or cannot be read.
    /// Paths with ".." or an absolute form are refused (logged) so a resource path from a table
    /// or a remote value cannot reach outside the root.
    static std::optional<std::string> LoadText(std::string_view resourcePath);

    /// The file a resource path would load from, or empty when no such file exists.
    static std::optional<std::filesystem::path> Locate(std::string_view resourcePath,
                                                       std::initializer_list<std::string_view> extensions);

    /// Drops cached resources that nothing holds any more. Returns how many were released.
    static int UnloadUnusedAssets();
};

} // namespace quill
