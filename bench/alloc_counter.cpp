/*
 * Replaces the global operator new and delete so that every scalar and array new adds one to a
 * relaxed atomic counter, and every delete simply frees. Benchmarks read AllocationCount before
 * and after a timed loop and report the difference.
 */
#include "alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> allocations{0};
}

namespace ztmca::bench {
std::size_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }
}  // namespace ztmca::bench

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // A zero-byte request is raised to one byte, so malloc is never asked for zero.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
