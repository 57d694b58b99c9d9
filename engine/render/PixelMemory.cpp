/*
 * Supplies pixel buffers: where Linux offers huge pages, requests of 2 MB or more are mapped
 * directly and smaller ones use the heap, while other builds use the heap throughout. The size
 * passed on freeing selects the release path, so it must equal the size allocated.
 */
#include "engine/render/Image.h"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace eng {

namespace {
constexpr size_t kHugePage = 2u << 20;
constexpr size_t kPage = 4096;
// Rounds up to a page multiple: 5000 becomes 8192, 4096 stays.
size_t wholePages(size_t bytes) { return (bytes + kPage - 1) & ~(kPage - 1); }
} // namespace

#if defined(__linux__) && defined(MADV_HUGEPAGE)

void* allocatePixelMemory(size_t bytes) {
    if (bytes < kHugePage)
        return ::operator new(bytes);
    // Over-map by one huge page, keep the aligned part: only aligned 2 MB stretches become huge.
    const size_t length = wholePages(bytes);
    const size_t mapped = length + kHugePage;
    void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<uintptr_t>(raw);
    // A mapping at 5 MB is aligned to 6 MB, and the spare megabyte on each side is unmapped below.
    // What remains is exactly length bytes, so one munmap frees it.
    const uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (aligned > start)
        munmap(raw, aligned - start);
    if (start + mapped > aligned + length)
        munmap(reinterpret_cast<void*>(aligned + length), start + mapped - (aligned + length));
    // A hint: without huge pages the memory is simply ordinary pages.
    madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void freePixelMemory(void* p, size_t bytes) noexcept {
    if (!p)
        return;
    // This threshold must match the one in allocatePixelMemory.
    if (bytes < kHugePage)
        ::operator delete(p);
    else
        munmap(p, wholePages(bytes));
}

#else

void* allocatePixelMemory(size_t bytes) { return ::operator new(bytes); }
void freePixelMemory(void* p, size_t) noexcept { ::operator delete(p); }

#endif

} // namespace eng
