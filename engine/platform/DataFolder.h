// The per-user persistent data folder: --data-dir, else $XDG_DATA_HOME/quillrun, else
// ~/.local/share/quillrun. Created on first use with permissions for the user only (0700).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quill {

class DataFolder {
public:
    /// The folder in use. Main thread only.
    static const std::filesystem::path& Path();
    /// Overrides the folder (the --data-dir option, tests).
    static void SetPath(std::filesystem::path path);
    /// The default folder from the environment, without creating it.
    static std::filesystem::path DefaultPath();
    /// Creates the folder (0700) if missing; false with a log line when that fails.
    static bool Ensure();

    /// Writes `bytes` to `fileName` inside the folder atomically: a temporary file in the same
    /// folder is written, flushed to disk and renamed over the old one, so a crash leaves either
    /// the old or the new file. False with a log line on failure (the old file is kept).
    static bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes);
    /// Removes the temporary files that writes of `file` left behind when their process died
    /// mid-write (those of running processes stay). Returns how many were removed.
    static int RemoveStaleTemporaries(const std::filesystem::path& file);
};

} // namespace quill
