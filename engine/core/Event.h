// Event<Args...>: a named, ordered list of handlers; the way components talk across the game.
// Rules: a raise with no handler does nothing; handlers run synchronously in attachment order;
// a handler may raise further events, which run to completion first; a raise calls exactly the
// handlers attached when it began (attaching or detaching during a raise counts from the next
// raise). Handlers are detached by id, normally through Subscriptions.
#pragma once

#include "engine/core/EventTrace.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quill {

using HandlerId = uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    explicit constexpr Event(const char* name) : name(name) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    const char* Name() const { return name; }

    /// Attaches `handler` at the end of the list; returns the id that detaches it.
    HandlerId Add(Handler handler) {
        auto next = handlers ? std::make_shared<List>(*handlers) : std::make_shared<List>();
        HandlerId id = nextId++;
        next->push_back({id, std::move(handler)});
        handlers = std::move(next);
        return id;
    }

    /// Detaches the handler with `id`; false when it is not attached.
    bool Remove(HandlerId id) {
        if (!handlers)
            return false;
        auto next = std::make_shared<List>();
        next->reserve(handlers->size());
        for (const Entry& entry : *handlers)
            if (entry.id != id)
                next->push_back(entry);
        if (next->size() == handlers->size())
            return false;
        handlers = next->empty() ? nullptr : std::shared_ptr<const List>(std::move(next));
        return true;
    }

    size_t HandlerCount() const { return handlers ? handlers->size() : 0; }
    bool HasHandlers() const { return HandlerCount() > 0; }

    /// Calls every handler attached at this moment, in order.
    void Raise(Args... args) const {
        if (EventTrace::Active())
            EventTrace::Emit(name, trace::FormatArguments(args...));
        // The list is copy-on-write: holding this snapshot keeps it intact whatever handlers
        // attach or detach while it runs, at the cost of one reference count per raise.
        std::shared_ptr<const List> snapshot = handlers;
        if (!snapshot)
            return;
        for (const Entry& entry : *snapshot)
            entry.handler(args...);
    }

private:
    struct Entry {
        HandlerId id;
        Handler handler;
    };
    using List = std::vector<Entry>;

    const char* name;
    std::shared_ptr<const List> handlers;
    HandlerId nextId = 1;
};

/// Remembers the handlers one owner attached so that exactly those can be detached at once.
/// Components use the one built into Component: attach in OnEnable, detached after OnDisable.
class Subscriptions {
public:
    Subscriptions() = default;
    ~Subscriptions() { Clear(); }
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;

    template <class... Args, class F>
    void Add(Event<Args...>& event, F&& handler) {
        HandlerId id = event.Add(typename Event<Args...>::Handler(std::forward<F>(handler)));
        entries.push_back({&event, id, [](void* target, HandlerId handlerId) {
                               static_cast<Event<Args...>*>(target)->Remove(handlerId);
                           }});
    }

    /// Detaches everything attached through this object, in reverse order.
    void Clear() {
        while (!entries.empty()) {
            Entry entry = entries.back();
            entries.pop_back();
            entry.remove(entry.event, entry.id);
        }
    }

    size_t Count() const { return entries.size(); }

private:
    struct Entry {
        void* event;
        HandlerId id;
        void (*remove)(void*, HandlerId);
    };
    std::vector<Entry> entries;
};

} // namespace quill
