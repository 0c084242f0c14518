#include "bench/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> allocations{0};
thread_local long long threadAllocations = 0;
} // namespace

// Kept in its own file: inlined beside their callers, GCC takes these for the standard ones and
// warns about malloc memory reaching delete.
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocations;
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace quill {

long long HeapAllocations() { return allocations.load(std::memory_order_relaxed); }

long long HeapAllocationsOnThisThread() { return threadAllocations; }

} // namespace quill
