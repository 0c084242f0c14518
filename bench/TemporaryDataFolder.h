// A fresh temporary data folder for one benchmark run, so that benchmarks never touch the
// player's real files; the previous folder is back afterwards.
#pragma once

#include "engine/platform/DataFolder.h"
#include "engine/platform/SaveWriter.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace quill {

class TemporaryDataFolder {
public:
    /// With `subfolder`, the data folder is that folder inside the temporary one (not yet made).
    explicit TemporaryDataFolder(const std::string& subfolder = {}) : previous(DataFolder::Path()) {
        char pattern[] = "/tmp/quillrun-bench-XXXXXX";
        if (::mkdtemp(pattern))
            folder = pattern;
        DataFolder::SetPath(folder.empty() ? previous : subfolder.empty() ? folder : folder / subfolder);
    }
    ~TemporaryDataFolder() {
        SaveWriter::Flush();
        DataFolder::SetPath(previous);
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }
    TemporaryDataFolder(const TemporaryDataFolder&) = delete;
    TemporaryDataFolder& operator=(const TemporaryDataFolder&) = delete;
    bool Ok() const { return !folder.empty(); }

private:
    std::filesystem::path previous;
    std::filesystem::path folder;
};

} // namespace quill
