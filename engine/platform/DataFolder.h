// The per-user persistent data folder: --data-dir, else $XDG_DATA_HOME/quillrun, else
// ~/.local/share/quillrun, always held as an absolute path. Created on first use with permissions
// for the user only (0700). Also the file operations on it, synchronous and on disk; the game's
// saves go through SaveWriter, which uses these on its own thread.
#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quill {

/// What reading a file found.
struct FileRead {
    enum class StatusEnum { Read, NotFound, NotAFile, TooLarge, Unreadable };

    StatusEnum Status = StatusEnum::NotFound;
    /// The whole content; only when Read.
    std::string Bytes;
    /// Why the file could not be read (NotAFile, TooLarge, Unreadable), for a log line.
    std::string Reason;
};

class DataFolder {
public:
    /// The folder in use, absolute. Main thread only.
    static const std::filesystem::path& Path();
    /// Overrides the folder (the --data-dir option, tests). A relative path is resolved against
    /// the working folder now, once; an empty one goes back to the default. Main thread only.
    static void SetPath(std::filesystem::path path);
    /// `path` made absolute against the working folder of the moment and normalised ("./rel/"
    /// becomes "<working folder>/rel"); unchanged when that fails. Any thread.
    static std::filesystem::path Absolute(std::filesystem::path path);
    /// The default folder from the environment, without creating it.
    static std::filesystem::path DefaultPath();
    /// Creates the folder (0700) if missing; false with a log line when that fails.
    static bool Ensure();
    /// Creates `folder` (0700; missing parents get the usual permissions) unless it is a folder
    /// already. The reason when that fails. Any thread.
    static std::optional<std::string> CreatePrivateFolder(const std::filesystem::path& folder);

    /// Writes `bytes` to `file` atomically: a temporary file in the same folder is written,
    /// flushed to disk and renamed over the old one, and the folder is flushed, so a crash leaves
    /// either the old or the new file. A relative `file` is inside the data folder. False with a
    /// log line on failure (the old file is kept). Any thread for an absolute `file`.
    static bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes);
    /// WriteFileAtomic for an absolute `file` without the log line: the reason when it failed.
    static std::optional<std::string> ReplaceFile(const std::filesystem::path& file, std::string_view bytes);
    /// Removes the temporary files that writes of `file` left behind when their process died
    /// mid-write (those of running processes stay). Returns how many were removed.
    static int RemoveStaleTemporaries(const std::filesystem::path& file);

    /// Reads the whole regular file at `file`, refusing one larger than `maxBytes` before reading
    /// it. A path that leads nowhere (no entry, or a file where a folder should be) is NotFound;
    /// anything that is there but cannot be read (no permission, a symlink loop) is Unreadable.
    /// Any thread.
    static FileRead ReadFile(const std::filesystem::path& file, uintmax_t maxBytes);
    /// True when `path` is a folder (following symlinks).
    static bool IsFolder(const std::filesystem::path& path);
    /// Renames `file` (whatever it is: a file, a folder, a broken link) to `file` + `suffix`, or,
    /// when that name is taken, to the first free of `file` + `suffix` + "-2" … "-999": an
    /// existing entry is never replaced. The new path, or why it could not be moved.
    static Result<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string_view suffix);
    /// Deletes `file` (or an empty folder); a missing one is fine. The reason when that fails.
    static std::optional<std::string> RemoveFile(const std::filesystem::path& file);
};

} // namespace quill
