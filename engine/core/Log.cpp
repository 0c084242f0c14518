/*
 * Sends each log line to stderr, when the console is enabled, and then to the registered sinks in
 * the order they were added. Info, Warning and Error all end in Write, and one mutex guards the
 * sinks, the ids and the console flag. LogCapture registers itself as a sink and stores lines from
 * its construction to its destruction.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace quill {

namespace {

struct LogState {
    std::mutex mutex; // lines may come from worker threads (network fetches)
    std::vector<std::pair<Log::SinkId, Log::Sink>> sinks;
    Log::SinkId nextId = 1;
    bool console = true;
};

LogState& State() {
    // Built on first use, so logging works even from another file's static initialiser.
    static LogState state;
    return state;
}

} // namespace

const char* ToString(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
    std::string single(line);
    std::replace(single.begin(), single.end(), '\n', ' ');
    auto& state = State();
    // Held while the sinks run, which keeps entries from different threads in one order. A sink
    // must therefore not call Log, as the mutex is not recursive.
    std::lock_guard lock(state.mutex);
    if (state.console) {
        if (level == LogLevel::Info)
            std::fprintf(stderr, "%s\n", single.c_str());
        else
            std::fprintf(stderr, "%s: %s\n", ToString(level), single.c_str());
    }
    for (auto& [id, sink] : state.sinks)
        sink(level, single);
}

Log::SinkId Log::AddSink(Sink sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.emplace_back(state.nextId, std::move(sink));
    return state.nextId++;
}

void Log::RemoveSink(SinkId id) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetConsoleEnabled(bool enabled) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.console = enabled;
}

bool Log::IsConsoleEnabled() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.console;
}

LogCapture::LogCapture()
    : sinkId(Log::AddSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); })) {}

// Removal takes the log's mutex, so it waits for a write in progress before the lines are
// destroyed.
LogCapture::~LogCapture() { Log::RemoveSink(sinkId); }

int LogCapture::Count(std::string_view fragment) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [fragment](const std::string& line) {
        return line.find(fragment) != std::string::npos;
    }));
}

} // namespace quill
