#include "engine/services/AnalyticsLogFile.h"

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

namespace quill {

namespace {

size_t CountLines(std::string_view bytes) { return static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')); }

// The longest run of whole lines at the start of `bytes` that fits in `room` bytes.
size_t WholeLinesWithin(std::string_view bytes, uint64_t room) {
    size_t limit = static_cast<size_t>(std::min<uint64_t>(room, bytes.size()));
    size_t end = bytes.rfind('\n', limit == 0 ? 0 : limit - 1);
    if (end == std::string_view::npos || end >= limit)
        return 0;
    return end + 1;
}

std::string ErrnoText() { return std::strerror(errno); }

} // namespace

AnalyticsLogFile::AnalyticsLogFile(AnalyticsLogOptions options) : options(std::move(options)) {}

AnalyticsLogFile::~AnalyticsLogFile() { Close(); }

std::filesystem::path AnalyticsLogFile::CurrentPath() const { return options.folder / (options.baseName + ".jsonl"); }

std::filesystem::path AnalyticsLogFile::RotatedPath(int index) const {
    return options.folder / (options.baseName + "." + std::to_string(index) + ".jsonl");
}

size_t AnalyticsLogFile::Append(std::string_view lines) {
    while (!lines.empty()) {
        if (!EnsureOpen())
            return Drop(lines);
        size_t take = WholeLinesWithin(lines, options.maxFileBytes > fileBytes ? options.maxFileBytes - fileBytes : 0);
        if (take == 0 && fileBytes > 0 && Rotate())
            continue;
        if (take == 0) // a line longer than a whole file, or rotation failed: keep it in this file
            take = fileBytes == 0 ? lines.find('\n') + 1 : lines.size();
        if (!WriteAll(lines.substr(0, take)))
            return Drop(lines);
        lines.remove_prefix(take);
    }
    Recovered();
    return 0;
}

size_t AnalyticsLogFile::Drop(std::string_view lines) {
    size_t count = CountLines(lines);
    droppedWhileFailing += count;
    return count;
}

bool AnalyticsLogFile::EnsureOpen() {
    if (fd >= 0)
        return true;
    if (std::optional<std::string> failure = DataFolder::CreatePrivateFolder(options.folder)) {
        Failed("cannot create its folder: " + *failure);
        return false;
    }
    // Not through a symlink, and never blocking on a pipe someone put in its place; read and
    // write, so that the last byte can be checked.
    fd = ::open(CurrentPath().c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        Failed("cannot open it: " + ErrnoText());
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        Close();
        Failed("it is not a regular file");
        return false;
    }
    fileBytes = static_cast<uint64_t>(info.st_size);
    // A line cut off by a crash ends here, so that the next one starts on a line of its own.
    char last = '\n';
    if (fileBytes > 0 && ::pread(fd, &last, 1, static_cast<off_t>(fileBytes - 1)) == 1 && last != '\n' &&
        !WriteAll("\n"))
        return false;
    return true;
}

void AnalyticsLogFile::Close() {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    fileBytes = 0;
}

bool AnalyticsLogFile::Rotate() {
    Close();
    int kept = std::max(options.rotatedFiles, 0);
    // From the oldest down, each file moves up one number; the rename replaces the oldest kept.
    for (int index = kept - 1; index >= 0; --index) {
        std::filesystem::path from = index == 0 ? CurrentPath() : RotatedPath(index);
        if (::rename(from.c_str(), RotatedPath(index + 1).c_str()) != 0 && errno != ENOENT)
            return RotationFailed(from);
    }
    if (kept == 0 && ::unlink(CurrentPath().c_str()) != 0 && errno != ENOENT)
        return RotationFailed(CurrentPath());
    rotationFailing = false;
    ++rotations;
    return true;
}

bool AnalyticsLogFile::RotationFailed(const std::filesystem::path& file) {
    if (!rotationFailing)
        Log::Warning("Analytics log: cannot rotate " + file.string() + ": " + ErrnoText() +
                     "; the file grows past its limit");
    rotationFailing = true;
    return false;
}

bool AnalyticsLogFile::WriteAll(std::string_view bytes) {
    uint64_t before = fileBytes;
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            std::string reason = written < 0 ? ErrnoText() : "nothing written";
            // Half a line would break the line after it: cut the file back to whole lines.
            if (fileBytes > before && ::ftruncate(fd, static_cast<off_t>(before)) != 0)
                reason += " (and the partial line stays)";
            Close();
            Failed("cannot write it: " + reason);
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
        fileBytes += static_cast<uint64_t>(written);
    }
    return true;
}

void AnalyticsLogFile::Failed(const std::string& reason) {
    if (failing)
        return;
    failing = true;
    Log::Warning("Analytics log " + CurrentPath().string() + ": " + reason + "; events are dropped until it works");
}

void AnalyticsLogFile::Recovered() {
    if (!failing)
        return;
    failing = false;
    Log::Info("Analytics log " + CurrentPath().string() + " is written again; " + std::to_string(droppedWhileFailing) +
              " events were dropped");
    droppedWhileFailing = 0;
}

} // namespace quill
