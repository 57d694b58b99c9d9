#include "artemis/Component.h"

#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ARTEMIS_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ARTEMIS_PLAIN_HEAP 1
#endif
#endif

namespace artemis {

#ifndef ARTEMIS_PLAIN_HEAP
namespace {

// Size classes of 16 bytes up to 128; larger components go to the ordinary heap.
constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 8;
constexpr std::size_t kSlabBytes = 16 * 1024;

struct FreeNode {
    FreeNode* next;
};

struct Pool {
    std::mutex mutex; // the game creates components on one thread; this only keeps strays safe
    FreeNode* free[kClasses] = {};
    std::vector<void*> slabs; // kept for the process: the pool only grows, like the bags
};

// Never destroyed: components of a world that outlives static destruction must still be freeable.
Pool& pool() {
    static Pool* instance = new Pool();
    return *instance;
}

std::size_t sizeClass(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGranule; }

} // namespace
#endif

void* Component::operator new(std::size_t size) {
#ifdef ARTEMIS_PLAIN_HEAP
    // The sanitizer must see every component's own allocation to catch use after delete.
    return ::operator new(size);
#else
    const std::size_t cls = sizeClass(size);
    if (cls >= kClasses)
        return ::operator new(size);
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    if (!p.free[cls]) {
        const std::size_t stride = (cls + 1) * kGranule;
        char* slab = static_cast<char*>(::operator new(kSlabBytes));
        p.slabs.push_back(slab);
        // Threaded back to front so the slab is handed out in address order.
        for (std::size_t offset = kSlabBytes / stride * stride; offset >= stride; offset -= stride) {
            auto* node = reinterpret_cast<FreeNode*>(slab + offset - stride);
            node->next = p.free[cls];
            p.free[cls] = node;
        }
    }
    FreeNode* node = p.free[cls];
    p.free[cls] = node->next;
    return node;
#endif
}

void Component::operator delete(void* ptr, std::size_t size) noexcept {
    if (!ptr)
        return;
#ifdef ARTEMIS_PLAIN_HEAP
    (void)size;
    ::operator delete(ptr);
#else
    const std::size_t cls = sizeClass(size);
    if (cls >= kClasses) {
        ::operator delete(ptr);
        return;
    }
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    auto* node = static_cast<FreeNode*>(ptr);
    node->next = p.free[cls];
    p.free[cls] = node;
#endif
}

} // namespace artemis

namespace artemis {

void* Component::operator new(std::size_t size, std::align_val_t alignment) {
    return ::operator new(size, alignment);
}

void Component::operator delete(void* ptr, std::size_t, std::align_val_t alignment) noexcept {
    ::operator delete(ptr, alignment);
}

} // namespace artemis
