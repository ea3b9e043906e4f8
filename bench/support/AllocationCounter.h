#pragma once
// Every heap allocation of a benchmark program is counted: AllocationCounter.cpp, linked into every
// program of bench/, replaces the global operator new.
#include <benchmark/benchmark.h>

namespace bench {

// Allocations through operator new since the program started.
long long Allocations();

// Sets the counter `name` to the allocations per iteration since `before` (an earlier Allocations()).
inline void ReportAllocations(benchmark::State& state, long long before, const char* name) {
    state.counters[name] =
        benchmark::Counter(static_cast<double>(Allocations() - before), benchmark::Counter::kAvgIterations);
}

// While on (and BENCH_TRACE_ALLOCATIONS is set in the environment), every allocation prints a
// backtrace to stderr: a way to find what allocates in a frame that should not.
void TraceAllocations(bool on);

}  // namespace bench
