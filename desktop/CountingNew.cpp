// Replaces the global operator new with one that counts, so each frame's allocations can be shown
// (F3, --frame-stats). One relaxed atomic add per allocation.
#include "CountingNew.h"

#include "engine/runtime/FrameStats.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> g_allocations{0};
long long allocations() { return g_allocations.load(std::memory_order_relaxed); }
} // namespace

void countAllocationsInFrameStats() { eng::FrameStats::setAllocationCounter(&allocations); }

// Replacing operator new and delete in the same file makes GCC pair them up wrongly.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
