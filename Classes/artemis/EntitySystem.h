#pragma once
#include "artemis/Bag.h"
#include "artemis/BitSize.h"
#include "artemis/ComponentTypeManager.h"
#include "artemis/ListPositions.h"

namespace artemis {

class Entity;
class World;

/// Holds the entities whose components cover the system's required types and processes them once
/// per process() call. Membership changes only in change(), i.e. at World::loopStart() or when a
/// component is replaced.
class EntitySystem {
public:
    EntitySystem(const EntitySystem&) = delete;
    EntitySystem& operator=(const EntitySystem&) = delete;
    virtual ~EntitySystem();

    /// Called once by SystemManager::initializeAll(), after every system is registered.
    virtual void initialize() {}
    virtual void begin() {}
    virtual void end() {}
    virtual void removed(Entity& e) { (void)e; }
    virtual void added(Entity& e) { (void)e; }
    virtual void processEntities(ImmutableBag<Entity*>& entities) = 0;
    virtual bool checkProcessing() = 0;

    /// Requires component class T; call in the concrete system's constructor, once per class.
    template <typename T> void addComponentType() { m_typeFlags |= ComponentTypeManager::getBit<T>(); }

    void setWorld(World* world) { m_world = world; }
    World* getWorld() const { return m_world; }
    void setSystemBit(const Bits& bit) { m_systemBit = bit; }
    const Bits& getSystemBit() const { return m_systemBit; }

    /// Adds or drops the entity according to its type bits.
    void change(Entity& e);
    /// Drops the entity and calls removed().
    void remove(Entity& e);

    /// begin(), processEntities(actives), end() when checkProcessing() allows.
    void process();
    int getEntityCount() const { return m_actives.getCount(); }
    ImmutableBag<Entity*>& getActives() { return m_actives; }

protected:
    EntitySystem() = default;

    World* m_world = nullptr;
    Bits m_systemBit;
    Bits m_typeFlags;
    Bag<Entity*> m_actives{20};

private:
    ListPositions m_positions;
};

} // namespace artemis
