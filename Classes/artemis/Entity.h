#pragma once
#include "artemis/BitSize.h"
#include "artemis/ComponentTypeManager.h"
#include "artemis/ImmutableBag.h"

#include <string>

namespace artemis {

class Component;
class EntityManager;
class World;

/// An id with a set of components. The object is owned by the entity manager and recycled after
/// removal: the id comes back with it, the unique id does not.
class Entity {
public:
    Entity(World* world, int id);
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    int getId() const { return m_id; }
    int getUniqueId() const { return m_uniqueId; }
    void setUniqueId(long uniqueId) { m_uniqueId = static_cast<int>(uniqueId); }

    const Bits& getTypeBits() const { return m_typeBits; }
    void setTypeBits(const Bits& bits) { m_typeBits = bits; }
    void addTypeBit(const Bits& bit) { m_typeBits |= bit; }
    void removeTypeBit(const Bits& bit) { m_typeBits &= ~bit; }

    const Bits& getSystemBits() const { return m_systemBits; }
    void setSystemBits(const Bits& bits) { m_systemBits = bits; }
    void addSystemBit(const Bits& bit) { m_systemBits |= bit; }
    void removeSystemBit(const Bits& bit) { m_systemBits &= ~bit; }

    /// Clears type and system bits only; the id stays.
    void reset();

    /// Takes ownership of the component. A component of the same class replaces the old one.
    void addComponent(Component* component);
    void removeComponent(ComponentType& type);
    template <typename T> void removeComponent() { removeComponent(ComponentTypeManager::getTypeFor<T>()); }
    Component* getComponent(ComponentType& type);
    template <typename T> T* getComponent() {
        return static_cast<T*>(getComponent(ComponentTypeManager::getTypeFor<T>()));
    }
    /// The entity's components by type id; the bag is shared scratch, valid until the next call.
    ImmutableBag<Component*>& getComponents();

    /// Queues a membership update for the next World::loopStart().
    void refresh();
    /// Queues the removal for the next World::loopStart(); until then the entity lives on as it is.
    void remove();
    bool isActive() const;

    void setGroup(std::string group);
    void setTag(std::string tag);

    std::string toString() const;

    World* getWorld() const { return m_world; }

private:
    int m_id;
    int m_uniqueId = 0;
    Bits m_typeBits;
    Bits m_systemBits;
    World* m_world;
    EntityManager* m_entityManager;
};

} // namespace artemis
