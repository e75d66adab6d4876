#pragma once

#include <cstdint>

#include <benchmark/benchmark.h>

namespace bench {

// Heap allocations this process has made so far: every operator new counts (the
// benchmark program replaces them all).
std::uint64_t heapAllocations();

// Counts the heap allocations of a measured loop and reports them per iteration as
// "heap_allocs". A steady-state frame must read 0. Report before setting any other
// counter: adding a counter allocates.
class HeapCount {
public:
    HeapCount() : start_(heapAllocations()) {}
    void report(benchmark::State& state) const {
        state.counters["heap_allocs"] =
            benchmark::Counter(static_cast<double>(heapAllocations() - start_), benchmark::Counter::kAvgIterations);
    }

private:
    std::uint64_t start_;
};

}  // namespace bench
