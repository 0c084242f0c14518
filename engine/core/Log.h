// Log: the game's plain log of single lines, with sinks that tests can capture.
// Depends on nothing but the standard library.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

enum class LogLevel { Info, Warning, Error };

const char* ToString(LogLevel level);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view line)>;
    using SinkId = int;

    /// Writes one line. Embedded newlines are replaced by spaces so that every entry stays one line.
    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);
    static void Write(LogLevel level, std::string_view line);

    /// Adds a sink that receives every later line; returns an id for RemoveSink. Main thread only.
    static SinkId AddSink(Sink sink);
    static void RemoveSink(SinkId id);

    /// The default sink writes to stderr; tests and quiet runs turn it off.
    static void SetConsoleEnabled(bool enabled);
    static bool IsConsoleEnabled();
};

/// Collects every line logged while it lives (RAII); for tests and tools.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines; }
    /// Number of captured lines that contain `fragment`.
    int Count(std::string_view fragment) const;
    bool Contains(std::string_view fragment) const { return Count(fragment) > 0; }
    void Clear() { lines.clear(); }

private:
    std::vector<std::string> lines;
    Log::SinkId sinkId;
};

} // namespace quill
