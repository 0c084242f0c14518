#include "engine/platform/DataFolder.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>

namespace quill {

namespace {

namespace fs = std::filesystem;

constexpr const char* appFolder = "quillrun";

std::optional<fs::path>& Chosen() {
    static std::optional<fs::path> chosen;
    return chosen;
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return {};
}

std::string ErrnoText() { return std::strerror(errno); }

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Writes and flushes the temporary file; on failure returns the reason and leaves the file for
// the caller to remove.
std::optional<std::string> WriteTemporary(const fs::path& temporary, std::string_view bytes) {
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return "cannot create " + temporary.string() + ": " + ErrnoText();
    std::optional<std::string> failure;
    if (!WriteAll(fd, bytes))
        failure = "cannot write: " + ErrnoText();
    else if (::fsync(fd) != 0)
        failure = "cannot flush: " + ErrnoText();
    if (::close(fd) != 0 && !failure)
        failure = "cannot close: " + ErrnoText();
    return failure;
}

// Makes the rename itself durable. Best effort: some file systems refuse fsync on folders, and
// the new content is already in place either way.
void FlushFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

const fs::path& DataFolder::Path() {
    auto& chosen = Chosen();
    if (!chosen)
        chosen = DefaultPath();
    return *chosen;
}

void DataFolder::SetPath(fs::path path) {
    // An empty path means "back to the default", looked up again on the next use.
    if (path.empty())
        Chosen().reset();
    else
        Chosen() = std::move(path);
}

fs::path DataFolder::DefaultPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / appFolder;
    std::string home = HomeFolder();
    if (home.empty())
        return fs::path(".") / appFolder; // no home at all: beside the working folder
    return fs::path(home) / ".local" / "share" / appFolder;
}

bool DataFolder::Ensure() {
    const fs::path& folder = Path();
    std::error_code error;
    if (fs::is_directory(folder, error))
        return true;
    // Parents get the usual permissions; only the folder itself is private.
    if (folder.has_parent_path())
        fs::create_directories(folder.parent_path(), error);
    std::string reason = error.message();
    if (!error) {
        if (::mkdir(folder.c_str(), 0700) == 0) {
            ::chmod(folder.c_str(), 0700); // the umask may have taken bits away
            return true;
        }
        int mkdirError = errno;
        reason = std::strerror(mkdirError);
        if (mkdirError == EEXIST && fs::is_directory(folder, error))
            return true; // created by someone else meanwhile
    }
    Log::Error("Cannot create the data folder " + folder.string() + ": " + reason);
    return false;
}

bool DataFolder::WriteFileAtomic(const fs::path& file, std::string_view bytes) {
    fs::path target = file.is_absolute() ? file : Path() / file;
    fs::path temporary = target;
    temporary += ".tmp-" + std::to_string(::getpid());

    std::optional<std::string> failure = WriteTemporary(temporary, bytes);
    if (!failure && ::rename(temporary.c_str(), target.c_str()) != 0)
        failure = "cannot replace it: " + ErrnoText();
    if (failure) {
        ::unlink(temporary.c_str());
        Log::Error("Cannot write " + target.string() + ": " + *failure);
        return false;
    }
    FlushFolder(target.parent_path());
    return true;
}

int DataFolder::RemoveStaleTemporaries(const std::filesystem::path& file) {
    const std::string prefix = file.filename().string() + ".tmp-";
    std::error_code error;
    std::filesystem::directory_iterator entries(file.parent_path(), error);
    if (error)
        return 0;
    int removed = 0;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0)
            continue;
        const std::string pid = name.substr(prefix.size());
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // A running writer (this process or another instance of the game) keeps its file.
        if (std::filesystem::exists(std::filesystem::path("/proc") / pid, error))
            continue;
        if (std::filesystem::remove(entry.path(), error))
            ++removed;
    }
    return removed;
}

} // namespace quill
