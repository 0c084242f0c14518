// EnabledList<T>: the components of one kind that are enabled now, in the order they became
// enabled, kept by the components themselves (Add in OnEnable, Remove in OnDisable and in the
// destructor). Systems walk it instead of the scene tree. It is process-wide state kept by its
// owners (see ProcessState): never cleared by hand, and empty whenever no scene is alive. Main
// thread only.
#pragma once

#include "engine/core/ProcessState.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace quill {

template <class T>
class EnabledList {
public:
    /// Registers the list with ProcessState under `name` ("enabled renderers").
    explicit EnabledList(std::string name) {
        ProcessState::KeptByOwner(std::move(name), [this] { return items.empty(); });
    }
    EnabledList(const EnabledList&) = delete;
    EnabledList& operator=(const EnabledList&) = delete;

    /// Appends `item` unless `listed` says it is listed already; sets `listed`.
    void Add(T* item, bool& listed) {
        if (listed)
            return;
        items.push_back(item);
        listed = true;
    }
    /// Removes `item` if listed, keeping the order of the others; clears `listed`.
    void Remove(T* item, bool& listed) {
        if (!listed)
            return;
        items.erase(std::find(items.begin(), items.end(), item));
        listed = false;
    }
    const std::vector<T*>& Items() const { return items; }

private:
    std::vector<T*> items;
};

} // namespace quill
