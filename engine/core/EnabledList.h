// EnabledList<T>: the components of one kind that are enabled now, in the order they became
// enabled, kept by the components themselves (Add in OnEnable, Remove in OnDisable and in the
// destructor). Systems walk it instead of the scene tree. Main thread only.
#pragma once

#include <algorithm>
#include <vector>

namespace quill {

template <class T>
class EnabledList {
public:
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
