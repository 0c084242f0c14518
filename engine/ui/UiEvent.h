// UiEvent<Args...>: a widget's own list of listeners (a button's onClick, a slider's
// onValueChanged). Unlike the game's static events it belongs to one widget, and code that wires
// a panel replaces its listeners freely:
//   button->onClick.RemoveAllListeners();
//   button->onClick.AddListener([this] { ResumeButtonAction(); });
// An invocation calls exactly the listeners attached when it began, in the order they were added,
// so a listener may clear or re-add listeners safely. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quill {

using UiListenerId = uint64_t;

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    UiEvent(const UiEvent&) = delete;
    UiEvent& operator=(const UiEvent&) = delete;

    /// Appends `listener`; returns the id that removes it alone.
    UiListenerId AddListener(Listener listener) {
        auto next = listeners ? std::make_shared<List>(*listeners) : std::make_shared<List>();
        const UiListenerId id = nextId++;
        next->push_back({id, std::move(listener)});
        listeners = std::move(next);
        return id;
    }
    /// Removes the listener with `id`; false when it is not attached.
    bool RemoveListener(UiListenerId id) {
        if (!listeners)
            return false;
        auto next = std::make_shared<List>();
        for (const Entry& entry : *listeners)
            if (entry.id != id)
                next->push_back(entry);
        if (next->size() == listeners->size())
            return false;
        listeners = next->empty() ? nullptr : std::shared_ptr<const List>(std::move(next));
        return true;
    }
    void RemoveAllListeners() { listeners = nullptr; }
    size_t ListenerCount() const { return listeners ? listeners->size() : 0; }

    /// Calls every listener attached now, in order.
    void Invoke(Args... args) const {
        // Copy-on-write: the snapshot survives listeners that change the list while it runs.
        std::shared_ptr<const List> snapshot = listeners;
        if (!snapshot)
            return;
        for (const Entry& entry : *snapshot)
            entry.listener(args...);
    }

private:
    struct Entry {
        UiListenerId id;
        Listener listener;
    };
    using List = std::vector<Entry>;

    std::shared_ptr<const List> listeners;
    UiListenerId nextId = 1;
};

} // namespace quill
