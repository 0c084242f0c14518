// BoundedCache: a fixed number of entries found by a hash and an exact match, the least recently
// used one replaced when full. A hit allocates nothing; an evicted entry's storage is reused.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace quill {

template <typename Entry>
class BoundedCache {
public:
    explicit BoundedCache(size_t capacity) : capacity(capacity) {
        assert(capacity > 0 && "a cache needs room for one entry");
        slots.reserve(capacity);
        index.reserve(capacity);
    }

    /// The entry with `hash` for which `matches(entry)` holds, or null; a hit counts as a use.
    template <typename Match>
    Entry* Find(uint64_t hash, Match&& matches) {
        auto [first, last] = index.equal_range(hash);
        for (auto it = first; it != last; ++it) {
            Slot& slot = slots[it->second];
            if (matches(slot.entry)) {
                slot.lastUse = ++clock;
                return &slot.entry;
            }
        }
        return nullptr;
    }

    /// A slot for a new entry under `hash`: a fresh one, or the least recently used one (its old
    /// contents are still there for the caller to overwrite, which keeps their storage).
    Entry& Insert(uint64_t hash) {
        uint32_t chosen;
        if (slots.size() < capacity) {
            chosen = static_cast<uint32_t>(slots.size());
            slots.emplace_back();
        } else {
            chosen = 0;
            for (uint32_t i = 1; i < slots.size(); ++i)
                if (slots[i].lastUse < slots[chosen].lastUse)
                    chosen = i;
            Unindex(chosen);
        }
        Slot& slot = slots[chosen];
        slot.hash = hash;
        slot.lastUse = ++clock;
        index.emplace(hash, chosen);
        return slot.entry;
    }

    /// Forgets every entry.
    void Clear() {
        index.clear();
        slots.clear();
    }

    size_t Size() const { return index.size(); }

private:
    struct Slot {
        uint64_t hash = 0;
        uint64_t lastUse = 0;
        Entry entry;
    };

    void Unindex(uint32_t slotIndex) {
        auto [first, last] = index.equal_range(slots[slotIndex].hash);
        for (auto it = first; it != last; ++it)
            if (it->second == slotIndex) {
                index.erase(it);
                return;
            }
    }

    size_t capacity;
    std::vector<Slot> slots;
    std::unordered_multimap<uint64_t, uint32_t> index;
    uint64_t clock = 0;
};

} // namespace quill
