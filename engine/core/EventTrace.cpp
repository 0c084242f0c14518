#include "engine/core/EventTrace.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace quill {

namespace {

struct TraceState {
    std::vector<std::pair<int, EventTrace::Sink>> sinks;
    int nextId = 1;
    int loggingSink = 0;
};

TraceState& State() {
    static TraceState state;
    return state;
}

} // namespace

int EventTrace::AddSink(Sink sink) {
    auto& state = State();
    state.sinks.emplace_back(state.nextId, std::move(sink));
    activeSinks = static_cast<int>(state.sinks.size());
    return state.nextId++;
}

void EventTrace::RemoveSink(int id) {
    auto& state = State();
    std::erase_if(state.sinks, [id](const auto& entry) { return entry.first == id; });
    activeSinks = static_cast<int>(state.sinks.size());
}

void EventTrace::Emit(std::string_view eventName, std::string_view arguments) {
    // A sink may add or remove sinks while it runs; iterate over a copy.
    auto sinks = State().sinks;
    for (auto& [id, sink] : sinks)
        sink(eventName, arguments);
}

void EventTrace::EnableLogging(bool enabled) {
    auto& state = State();
    if (enabled && state.loggingSink == 0) {
        state.loggingSink = AddSink([](std::string_view name, std::string_view arguments) {
            std::string line = "event ";
            line += std::to_string(Time::frameCount());
            line += ' ';
            line += name;
            line += '(';
            line += arguments;
            line += ')';
            Log::Info(line);
        });
    } else if (!enabled && state.loggingSink != 0) {
        RemoveSink(state.loggingSink);
        state.loggingSink = 0;
    }
}

namespace trace {

void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c == '\n' ? ' ' : c;
    }
    out += '"';
}

void AppendFloat(std::string& out, double value) {
    char buffer[32];
    // Shortest text that reads back as the same float keeps traces compact and exact.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value));
    out.append(buffer, result.ptr);
}

} // namespace trace
} // namespace quill
