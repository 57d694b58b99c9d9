#pragma once
// Blocks of one class handed back to that class instead of the heap: a round makes and drops
// entities (and their components) several times a second, and each kept block saves a heap round
// trip. The constructor still runs on every reuse, so a reused object is a new one in all but its
// address. Used on the game thread only.
#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define REEFSHOT_POOL_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define REEFSHOT_POOL_POISON 1
#endif
#endif
#ifdef REEFSHOT_POOL_POISON
#include <sanitizer/asan_interface.h>
#endif

namespace pooled {

/// Derive `T` from `Pooled<T>` to keep up to `Cap` freed blocks of it. A class derived from `T` (a
/// different size) goes to the heap as before.
template <class T, std::size_t Cap = 512> class Pooled {
public:
    static void* operator new(std::size_t size) {
        if (size == sizeof(T) && s_free) {
            Block* b = s_free;
#ifdef REEFSHOT_POOL_POISON
            ASAN_UNPOISON_MEMORY_REGION(b, sizeof(T));
#endif
            s_free = b->next;
            --s_kept;
            return b;
        }
        return ::operator new(size);
    }

    static void operator delete(void* p, std::size_t size) {
        if (!p)
            return;
        if (size != sizeof(T) || s_kept >= Cap) {
            ::operator delete(p);
            return;
        }
        auto* b = static_cast<Block*>(p);
        b->next = s_free;
        s_free = b;
        ++s_kept;
#ifdef REEFSHOT_POOL_POISON
        // A use after the delete still trips the sanitizer, as it would on a heap block; the link
        // stays readable so the leak checker follows the list to every kept block.
        ASAN_POISON_MEMORY_REGION(reinterpret_cast<char*>(b) + sizeof(Block), sizeof(T) - sizeof(Block));
#endif
    }

    /// Blocks waiting for reuse.
    static std::size_t kept() { return s_kept; }

    /// Gives every kept block back to the heap.
    static void releaseKept() {
        while (s_free) {
            Block* b = s_free;
#ifdef REEFSHOT_POOL_POISON
            ASAN_UNPOISON_MEMORY_REGION(b, sizeof(T));
#endif
            s_free = b->next;
            ::operator delete(b);
        }
        s_kept = 0;
    }

private:
    struct Block {
        Block* next;
    };
    // Plain pointers (no destructor): a component deleted by another static's destructor at exit
    // still finds a working list, and the kept blocks stay reachable, not leaked.
    static inline Block* s_free = nullptr;
    static inline std::size_t s_kept = 0;
};

} // namespace pooled
