#include "engine/base/BlockPool.h"

#include <atomic>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define REEFSHOT_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define REEFSHOT_POOL_ASAN 1
#endif
#endif
#ifdef REEFSHOT_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace eng::blockpool {

namespace {
constexpr std::size_t kClasses = kLargest / kGranule;

struct FreeBlock {
    FreeBlock* next;
};

// Plain zero-initialised data: no constructor runs before first use and no destructor at program
// exit, so objects freed during static destruction still find valid lists. One set of lists, used
// by the first thread that asks (the game's): other threads take and give their blocks straight
// from and to the heap, so no lock is needed. A global (not thread-local) keeps the kept blocks
// in sight of the leak checker.
struct Lists {
    FreeBlock* head[kClasses];
    std::uint32_t count[kClasses];
};
Lists g_lists;
std::atomic<bool> g_claimed{false};
thread_local signed char t_owner = 0; // 0: not asked yet, 1: this thread owns the lists, -1: not

Lists* listsOfThisThread() {
    if (t_owner == 0)
        t_owner = g_claimed.exchange(true) ? -1 : 1;
    return t_owner > 0 ? &g_lists : nullptr;
}

std::size_t classOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGranule; }
std::size_t blockSize(std::size_t cls) { return (cls + 1) * kGranule; }

// A kept block is poisoned for the address sanitizer, so a use after free is still caught; all but
// its link to the next kept block, which the leak checker must be able to read to see the chain.
void poison(void* p, std::size_t n) {
#ifdef REEFSHOT_POOL_ASAN
    ASAN_POISON_MEMORY_REGION(static_cast<char*>(p) + sizeof(FreeBlock), n - sizeof(FreeBlock));
#else
    (void)p;
    (void)n;
#endif
}
void unpoison(void* p, std::size_t n) {
#ifdef REEFSHOT_POOL_ASAN
    ASAN_UNPOISON_MEMORY_REGION(p, n);
#else
    (void)p;
    (void)n;
#endif
}
} // namespace

std::size_t keptLimit(std::size_t size) noexcept {
    const std::size_t perClass = kKeptBytesPerClass / blockSize(classOf(size));
    return perClass < 16 ? 16 : perClass;
}

void* allocate(std::size_t size) {
    if (size > kLargest)
        return ::operator new(size);
    const std::size_t cls = classOf(size);
    Lists* lists = listsOfThisThread();
    if (FreeBlock* b = lists ? lists->head[cls] : nullptr) {
        unpoison(b, blockSize(cls));
        lists->head[cls] = b->next;
        --lists->count[cls];
        return b;
    }
    // Always the class's full size: a block made on another thread may be kept when it is freed here.
    return ::operator new(blockSize(cls));
}

void deallocate(void* block, std::size_t size) noexcept {
    if (!block)
        return;
    if (size > kLargest) {
        ::operator delete(block);
        return;
    }
    const std::size_t cls = classOf(size);
    Lists* lists = listsOfThisThread();
    if (!lists || lists->count[cls] >= keptLimit(size)) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    b->next = lists->head[cls];
    lists->head[cls] = b;
    ++lists->count[cls];
    poison(b, blockSize(cls));
}

void trim() noexcept {
    Lists* found = listsOfThisThread();
    if (!found)
        return;
    Lists& lists = *found;
    for (std::size_t cls = 0; cls < kClasses; ++cls) {
        while (FreeBlock* b = lists.head[cls]) {
            unpoison(b, blockSize(cls));
            lists.head[cls] = b->next;
            ::operator delete(b);
        }
        lists.count[cls] = 0;
    }
}

std::size_t keptBlocks() noexcept {
    const Lists* lists = listsOfThisThread();
    std::size_t n = 0;
    if (lists)
        for (std::uint32_t c : lists->count)
            n += c;
    return n;
}

} // namespace eng::blockpool
