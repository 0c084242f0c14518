// AnalyticsLogFile: the local analytics log "<folder>/events.jsonl", appended line by line and
// rotated by size: when the next line would take the file past its limit, events.jsonl becomes
// events.1.jsonl, the older ones move up one number, and the oldest beyond the kept count goes.
// A log that cannot be written (read-only folder, disk full) drops the lines it was given,
// logs one line when writing starts to fail and one when it works again, and tries again with
// the next lines. Owned and used by one thread (LocalAnalyticsService's writer).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace quill {

struct AnalyticsLogOptions {
    std::filesystem::path folder;
    std::string baseName = "events";
    /// A file is rotated before a line would take it past this size (a longer line gets a file
    /// of its own).
    uint64_t maxFileBytes = 1024 * 1024;
    /// Rotated files kept besides the current one: events.1.jsonl (newest) … events.N.jsonl.
    int rotatedFiles = 3;
};

class AnalyticsLogFile {
public:
    explicit AnalyticsLogFile(AnalyticsLogOptions options);
    ~AnalyticsLogFile();
    AnalyticsLogFile(const AnalyticsLogFile&) = delete;
    AnalyticsLogFile& operator=(const AnalyticsLogFile&) = delete;

    /// Appends `lines`, whole lines each ending in '\n'. Returns how many of them were not
    /// written (dropped); a line is either written whole or not at all.
    size_t Append(std::string_view lines);

    /// "<folder>/events.jsonl".
    std::filesystem::path CurrentPath() const;
    /// "<folder>/events.<index>.jsonl", 1 the newest rotated file.
    std::filesystem::path RotatedPath(int index) const;
    /// Rotations done since construction.
    int Rotations() const { return rotations; }

private:
    bool EnsureOpen();
    void Close();
    bool Rotate();
    bool RotationFailed(const std::filesystem::path& file);
    bool WriteAll(std::string_view bytes);
    size_t Drop(std::string_view lines);
    void Failed(const std::string& reason);
    void Recovered();

    AnalyticsLogOptions options;
    int fd = -1;
    uint64_t fileBytes = 0;
    int rotations = 0;
    bool failing = false;
    bool rotationFailing = false;
    uint64_t droppedWhileFailing = 0;
};

} // namespace quill
