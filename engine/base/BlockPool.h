#pragma once
// Recycled memory for the small objects a round makes and drops by the hundred (actions, sprites,
// nets' emitters, the short arrays inside them). Blocks come in 16-byte size classes up to
// kLargest; a freed block waits in its class's free list for the next object of that size instead
// of going back to the heap. Only the first thread to use the pool (the game's) keeps blocks, so no
// lock is taken; a list holds at most kKeptBytesPerClass, beyond that freed blocks go back to the heap.
#include <cstddef>

namespace eng::blockpool {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargest = 2048;
constexpr std::size_t kKeptBytesPerClass = 64 * 1024;

/// A block of at least `size` bytes, aligned for any object of up to 16-byte alignment. Larger
/// requests go straight to the heap.
void* allocate(std::size_t size);
/// `size` must be the size asked of allocate() for this block.
void deallocate(void* block, std::size_t size) noexcept;
/// Hands every kept block back to the heap (the engine host does it when it shuts down).
void trim() noexcept;
/// Blocks kept for reuse, over all classes, as the calling thread sees them (for tests).
std::size_t keptBlocks() noexcept;
/// The most blocks one class keeps: what a burst of objects of `size` bytes leaves behind.
std::size_t keptLimit(std::size_t size) noexcept;

/// A standard allocator over the pool, for short arrays that objects of the pool own.
template <class T> struct Allocator {
    using value_type = T;
    Allocator() noexcept = default;
    template <class U> Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(blockpool::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { blockpool::deallocate(p, n * sizeof(T)); }
    template <class U> bool operator==(const Allocator<U>&) const noexcept { return true; }
    template <class U> bool operator!=(const Allocator<U>&) const noexcept { return false; }
};

} // namespace eng::blockpool
