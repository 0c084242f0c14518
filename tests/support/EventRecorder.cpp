/*
 * Turns the engine's event trace into a list that a test can query. The sink added at construction
 * appends one entry per traced event, stamped with the frame count of that moment, and the queries
 * scan the list in recording order. The sink writes through this object, so the destructor has to
 * remove it before the list goes.
 */
#include "support/EventRecorder.h"

#include "engine/core/EventTrace.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace quill {

EventRecorder::EventRecorder()
    : sinkId(EventTrace::AddSink([this](std::string_view name, std::string_view arguments) {
          entries.push_back({std::string(name), std::string(arguments), Time::frameCount()});
      })) {}

EventRecorder::~EventRecorder() { EventTrace::RemoveSink(sinkId); }

int EventRecorder::Count(std::string_view name) const {
    return static_cast<int>(
        std::count_if(entries.begin(), entries.end(), [name](const Entry& entry) { return entry.name == name; }));
}

std::vector<std::string> EventRecorder::Names(std::initializer_list<std::string_view> filter) const {
    std::vector<std::string> names;
    for (const Entry& entry : entries)
        if (filter.size() == 0 || std::find(filter.begin(), filter.end(), entry.name) != filter.end())
            names.push_back(entry.name);
    return names;
}

std::string EventRecorder::LastArguments(std::string_view name) const {
    // Searches from the newest entry back, so the first match is the last raise.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->name == name)
            return it->arguments;
    return {};
}

bool EventRecorder::HasInOrder(std::initializer_list<std::string_view> names) const {
    // One forward pass: for the names A, B the entries A, C, B match, while B, A ends with B still
    // wanted. An empty list is true at once.
    auto wanted = names.begin();
    for (const Entry& entry : entries)
        if (wanted != names.end() && entry.name == *wanted)
            ++wanted;
    return wanted == names.end();
}

std::string EventRecorder::Dump() const {
    std::string text;
    for (const Entry& entry : entries)
        text += std::to_string(entry.frame) + " " + entry.name + "(" + entry.arguments + ")\n";
    return text;
}

} // namespace quill
