#pragma once
// Counts every heap allocation by replacing the global operator new, so a program can show how many
// a frame makes (the statistics line, --frame-stats, the benchmarks). A frame's figure is the game
// thread's own: the save writer and the picture decoders allocate on their threads, at times that
// have nothing to do with the frame they fall in. Include it from exactly one file of a program.
#include <atomic>
#include <cstdlib>
#include <new>

namespace eng::allocations {
inline std::atomic<long long> g_count{0};
inline thread_local long long t_count = 0;
/// Allocations made so far by the whole process.
inline long long count() { return g_count.load(std::memory_order_relaxed); }
/// Allocations made so far by the calling thread.
inline long long countOnThisThread() { return t_count; }
/// When set, called with the size of every allocation (to find where a frame allocates).
inline void (*g_onAllocation)(std::size_t) = nullptr;
} // namespace eng::allocations

// Replacing operator new and delete in the same file makes GCC pair them up wrongly.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    eng::allocations::g_count.fetch_add(1, std::memory_order_relaxed);
    ++eng::allocations::t_count;
    if (eng::allocations::g_onAllocation)
        eng::allocations::g_onAllocation(size);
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
