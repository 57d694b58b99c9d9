#pragma once
#include <cstddef>
#include <new>

namespace artemis {

/// Base of every component. Game code creates components with new and hands them to an entity;
/// from then on the entity manager owns and deletes them.
class Component {
public:
    virtual ~Component() = default;

    // Components come and go every frame (bullets, nets, explosions). They are carved from slabs
    // per size, so steady play allocates nothing and one frame's components sit close together.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    // Over-aligned components bypass the slabs, which only promise 16-byte alignment.
    static void* operator new(std::size_t size, std::align_val_t alignment);
    static void operator delete(void* p, std::size_t size, std::align_val_t alignment) noexcept;
};

} // namespace artemis
