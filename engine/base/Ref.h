#pragma once
// Reference counting. A new object starts with one reference owned by its creator; autorelease()
// hands that reference to the pool, which drops it when the frame ends unless someone retained it.
#include "engine/base/BlockPool.h"

#include <cstddef>
#include <new>
#include <vector>

namespace eng {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++m_referenceCount; }
    /// Drops one reference; deletes the object when none is left.
    void release();
    /// Puts the object in the current autorelease pool; returns it for chaining.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return m_referenceCount; }

    // Objects come and go with every shot and catch: their memory is recycled by size (a new object
    // is still constructed afresh in it). The virtual destructor hands delete the dynamic size.
    static void* operator new(std::size_t size) { return blockpool::allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { blockpool::deallocate(p, size); }
    // Blocks are 16-byte aligned; a more strictly aligned object takes the heap's aligned path.
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
        (void)size; // clang declares the sized form only with -fsized-deallocation
        ::operator delete(p, align);
    }

protected:
    Ref() = default;

private:
    unsigned int m_referenceCount = 1;
};

/// Objects autoreleased during a frame; the director drains it once per frame.
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();
    void addObject(Ref* object);
    /// Releases every object added since the last drain (objects added while draining wait for the next).
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return m_objects.size(); }

private:
    std::vector<Ref*> m_objects;
    std::vector<Ref*> m_draining; ///< the batch being released; both keep their storage between frames
    bool m_clearing = false;
};

/// Creates a Ref-derived object the usual way: allocate, run init(args...), autorelease; null on failure.
template <class T, class... Args> T* createAutoreleased(Args&&... args) {
    T* obj = new T();
    if (obj->init(static_cast<Args&&>(args)...)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

} // namespace eng
