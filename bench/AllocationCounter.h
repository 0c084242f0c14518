// Heap allocations of the benchmark process, counted by a replaced global operator new (in
// AllocationCounter.cpp; the only replacement in the benchmarks). Benchmarks report the
// difference over their measured loop.
#pragma once

namespace quill {

/// Allocations through operator new since the process started.
long long HeapAllocations();
/// Allocations through operator new made by the calling thread (without its workers').
long long HeapAllocationsOnThisThread();

} // namespace quill
