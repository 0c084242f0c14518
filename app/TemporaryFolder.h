// TemporaryFolder: a fresh folder in the system's temporary folder, removed with everything in
// it at the end (after the saves waiting for it are written). The runs that must not touch the
// player's own files use one: the clip's film, replays.
#pragma once

#include "engine/platform/SaveWriter.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace quill {

class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillrun-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path = pattern;
    }
    ~TemporaryFolder() {
        SaveWriter::Flush();
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

} // namespace quill
