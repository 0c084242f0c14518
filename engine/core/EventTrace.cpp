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
    bool logging = false;
};

TraceState& State() {
    static TraceState state;
    return state;
}

} // namespace

void EventTrace::UpdateActive() {
    const auto& state = State();
    activeSinks = static_cast<int>(state.sinks.size()) + (state.logging ? 1 : 0);
}

int EventTrace::AddSink(Sink sink) {
    auto& state = State();
    state.sinks.emplace_back(state.nextId, std::move(sink));
    UpdateActive();
    return state.nextId++;
}

void EventTrace::RemoveSink(int id) {
    auto& state = State();
    std::erase_if(state.sinks, [id](const auto& entry) { return entry.first == id; });
    UpdateActive();
}

void EventTrace::Emit(std::string_view eventName, std::string_view arguments) {
    Dispatch(RecordKind::Event, eventName, arguments);
}

void EventTrace::EmitAction(std::string_view kind, std::string_view subject) {
    Dispatch(RecordKind::Action, kind, subject);
}

void EventTrace::Dispatch(RecordKind kind, std::string_view name, std::string_view text) {
    // The log line is written here rather than by a sink because only here is it known whether
    // the record is an event or an action, and the two read differently.
    if (State().logging) {
        std::string line = kind == RecordKind::Event ? "event " : std::string(name) + ' ';
        line += std::to_string(Time::frameCount());
        line += ' ';
        if (kind == RecordKind::Event) {
            line += name;
            line += '(';
            line += text;
            line += ')';
        } else {
            line += text;
        }
        Log::Info(line);
    }
    // A sink may add or remove sinks while it runs; iterate over a copy.
    auto sinks = State().sinks;
    for (auto& [id, sink] : sinks)
        sink(name, text);
}

void EventTrace::EnableLogging(bool enabled) {
    State().logging = enabled;
    UpdateActive();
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
