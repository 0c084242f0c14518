// SpscQueue: a fixed-capacity queue from one producer thread to one consumer thread, without
// locks or allocation after construction. The game thread hands the mixer its commands through
// one; a full queue refuses the push rather than wait.
#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

namespace quill {

template <class T>
class SpscQueue {
public:
    /// Holds up to `capacity` items; allocates once, here.
    explicit SpscQueue(size_t capacity) : items(capacity + 1) {}

    /// Producer only. False (and nothing queued) when full.
    bool Push(const T& item) {
        const size_t tail = writeIndex.load(std::memory_order_relaxed);
        const size_t next = Next(tail);
        if (next == readIndex.load(std::memory_order_acquire))
            return false;
        items[tail] = item;
        writeIndex.store(next, std::memory_order_release);
        return true;
    }

    /// Consumer only. False when empty.
    bool Pop(T& item) {
        const size_t head = readIndex.load(std::memory_order_relaxed);
        if (head == writeIndex.load(std::memory_order_acquire))
            return false;
        item = items[head];
        readIndex.store(Next(head), std::memory_order_release);
        return true;
    }

private:
    size_t Next(size_t index) const { return index + 1 == items.size() ? 0 : index + 1; }

    std::vector<T> items;
    alignas(64) std::atomic<size_t> writeIndex{0};
    alignas(64) std::atomic<size_t> readIndex{0};
};

} // namespace quill
