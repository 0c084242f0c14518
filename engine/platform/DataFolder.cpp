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

// An entry of any kind, a dangling symlink included.
bool EntryExists(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

constexpr int MaxAsideCopies = 999;

FileRead ReadOpenFile(int fd, uintmax_t maxBytes) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return {FileRead::StatusEnum::Unreadable, {}, "cannot read it: " + ErrnoText()};
    if (!S_ISREG(info.st_mode))
        return {FileRead::StatusEnum::NotAFile, {}, "not a regular file"};
    auto size = static_cast<uintmax_t>(info.st_size);
    if (size > maxBytes)
        return {FileRead::StatusEnum::TooLarge,
                {},
                std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) + " allowed"};
    FileRead read{FileRead::StatusEnum::Read, {}, {}};
    read.Bytes.resize(size_t(size));
    size_t done = 0;
    while (done < read.Bytes.size()) {
        ssize_t got = ::read(fd, read.Bytes.data() + done, read.Bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {FileRead::StatusEnum::Unreadable, {}, "cannot read it: " + ErrnoText()};
        if (got == 0)
            break; // it shrank meanwhile: what is there is the file
        done += size_t(got);
    }
    read.Bytes.resize(done);
    return read;
}

} // namespace

const fs::path& DataFolder::Path() {
    auto& chosen = Chosen();
    if (!chosen)
        chosen = Absolute(DefaultPath());
    return *chosen;
}

void DataFolder::SetPath(fs::path path) {
    // An empty path means "back to the default", looked up again on the next use.
    if (path.empty())
        Chosen().reset();
    else
        Chosen() = Absolute(std::move(path));
}

// Resolved once, so that a later change of the working folder cannot move the saves.
fs::path DataFolder::Absolute(fs::path path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    if (error)
        return path;
    absolute = absolute.lexically_normal();
    if (!absolute.has_filename() && absolute.has_relative_path())
        absolute = absolute.parent_path(); // "rel/" names the folder "rel"
    return absolute;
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
    std::optional<std::string> failure = CreatePrivateFolder(Path());
    if (failure)
        Log::Error("Cannot create the data folder " + Path().string() + ": " + *failure);
    return !failure;
}

std::optional<std::string> DataFolder::CreatePrivateFolder(const fs::path& folder) {
    std::error_code error;
    if (fs::is_directory(folder, error))
        return std::nullopt;
    // Parents get the usual permissions; only the folder itself is private.
    if (folder.has_parent_path()) {
        fs::create_directories(folder.parent_path(), error);
        if (error)
            return error.message();
    }
    if (::mkdir(folder.c_str(), 0700) == 0) {
        ::chmod(folder.c_str(), 0700); // the umask may have taken bits away
        return std::nullopt;
    }
    int mkdirError = errno;
    if (mkdirError == EEXIST && fs::is_directory(folder, error))
        return std::nullopt; // created by someone else meanwhile
    return std::strerror(mkdirError);
}

bool DataFolder::WriteFileAtomic(const fs::path& file, std::string_view bytes) {
    fs::path target = file.is_absolute() ? file : Path() / file;
    std::optional<std::string> failure = ReplaceFile(target, bytes);
    if (failure)
        Log::Error(*failure);
    return !failure;
}

std::optional<std::string> DataFolder::ReplaceFile(const fs::path& file, std::string_view bytes) {
    fs::path temporary = file;
    temporary += ".tmp-" + std::to_string(::getpid());
    std::optional<std::string> failure = WriteTemporary(temporary, bytes);
    if (!failure && ::rename(temporary.c_str(), file.c_str()) != 0)
        failure = "cannot replace it: " + ErrnoText();
    if (failure) {
        ::unlink(temporary.c_str());
        return "Cannot write " + file.string() + ": " + *failure;
    }
    FlushFolder(file.parent_path());
    return std::nullopt;
}

int DataFolder::RemoveStaleTemporaries(const fs::path& file) {
    const std::string prefix = file.filename().string() + ".tmp-";
    std::error_code error;
    fs::directory_iterator entries(file.parent_path(), error);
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
        if (fs::exists(fs::path("/proc") / pid, error))
            continue;
        if (fs::remove(entry.path(), error))
            ++removed;
    }
    return removed;
}

FileRead DataFolder::ReadFile(const fs::path& file, uintmax_t maxBytes) {
    // Non-blocking, so that a pipe put where the file should be cannot hang the open.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {FileRead::StatusEnum::NotFound, {}, {}};
        return {FileRead::StatusEnum::Unreadable, {}, "cannot open it: " + ErrnoText()};
    }
    FileRead read = ReadOpenFile(fd, maxBytes);
    ::close(fd);
    return read;
}

bool DataFolder::IsFolder(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

Result<fs::path> DataFolder::MoveAside(const fs::path& file, std::string_view suffix) {
    const std::string base = file.string() + std::string(suffix);
    fs::path aside = base;
    for (int copy = 2; EntryExists(aside) && copy <= MaxAsideCopies; ++copy)
        aside = base + "-" + std::to_string(copy);
    if (EntryExists(aside))
        return Result<fs::path>::Failure("every name from " + base + " to " + aside.filename().string() + " is taken");
    if (::rename(file.c_str(), aside.c_str()) != 0)
        return Result<fs::path>::Failure(ErrnoText());
    return aside;
}

std::optional<std::string> DataFolder::RemoveFile(const fs::path& file) {
    if (std::remove(file.c_str()) == 0 || errno == ENOENT)
        return std::nullopt;
    return "Cannot delete " + file.string() + ": " + ErrnoText();
}

} // namespace quill
