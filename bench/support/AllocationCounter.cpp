/*
 * Replaces the global operator new and delete with malloc and free, and adds one to a process-wide
 * count on each allocation. Benchmarks read that count before and after their loop. With tracing
 * on, each allocation also writes its call stack to stderr.
 */
#include "support/AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
long long allocations = 0;
bool tracing = false;
bool inTrace = false;

void Trace(std::size_t size) {
    if (!tracing || inTrace) return;
    // An allocation made while tracing enters operator new again; the flag ends that recursion,
    // though the allocation is still counted.
    inTrace = true;  // backtrace() may allocate the first time
    void* frames[24];
    const int n = backtrace(frames, 24);
    std::fprintf(stderr, "--- allocation of %zu bytes\n", size);
    // Writes straight to the descriptor, whereas backtrace_symbols would return a malloc'ed array.
    backtrace_symbols_fd(frames, n, STDERR_FILENO);
    inTrace = false;
}
}  // namespace

namespace bench {
long long Allocations() { return allocations; }
void TraceAllocations(bool on) { tracing = on && std::getenv("BENCH_TRACE_ALLOCATIONS") != nullptr; }
}  // namespace bench

// Kept out of line: inlined, GCC would see `free` pair with `new` and warn of a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++allocations;
    Trace(size);
    // malloc(0) may return null, which would be taken for a failure here, so a zero size asks for
    // one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    ++allocations;
    Trace(size);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Frees are not counted, so the count never goes down.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
