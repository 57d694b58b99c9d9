#pragma once
// Entities' parts go through the engine's recycled memory: a round makes and drops them several
// times a second, and a freed block waits, by size, for the next object instead of going back to
// the heap. The constructor still runs on every reuse, so a reused object is a new one in all but
// its address.
#include "engine/base/BlockPool.h"

#include <cstddef>

namespace pooled {

/// Derive `T` from `Pooled<T>` to take its memory from the engine's recycled blocks.
template <class T> class Pooled {
public:
    static void* operator new(std::size_t size) {
        static_assert(alignof(T) <= eng::blockpool::kGranule, "recycled blocks are 16-byte aligned");
        return eng::blockpool::allocate(size);
    }
    static void operator delete(void* p, std::size_t size) noexcept { eng::blockpool::deallocate(p, size); }
};

} // namespace pooled
