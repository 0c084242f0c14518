// EventRecorder: records every event raised while it lives, with its arguments in the compact
// trace form ("LevelShape#12", enums by name), for assertions on what happened and in what
// order. Recording uses the trace hook, so it never changes any event's handler list.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

class EventRecorder {
public:
    struct Entry {
        std::string name;
        std::string arguments;
        uint64_t frame;
    };

    EventRecorder();
    ~EventRecorder();
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    const std::vector<Entry>& Entries() const { return entries; }
    void Clear() { entries.clear(); }
    int Count(std::string_view name) const;
    /// Names of the recorded events, in order; only those in `filter` when it is not empty.
    std::vector<std::string> Names(std::initializer_list<std::string_view> filter = {}) const;
    /// The arguments of the last raise of `name`; empty when there was none.
    std::string LastArguments(std::string_view name) const;
    /// True when `names` occur in this order (other events may come between).
    bool HasInOrder(std::initializer_list<std::string_view> names) const;
    /// One line per event, "frame name(args)", for failure messages and golden traces.
    std::string Dump() const;

private:
    std::vector<Entry> entries;
    int sinkId;
};

} // namespace quill
