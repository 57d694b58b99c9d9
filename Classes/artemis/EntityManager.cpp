/*
 * Creates and recycles entities and owns their components, held in one sparse bag per type and
 * indexed by entity id. Entities sit in fixed blocks and go onto a reuse stack when removed, so
 * their addresses stay put until the manager dies. Changes in membership reach the systems through
 * refresh(), which removal calls before the components are deleted.
 */
#include "artemis/EntityManager.h"

#include "artemis/Component.h"
#include "artemis/ComponentTypeManager.h"
#include "artemis/Entity.h"
#include "artemis/EntitySystem.h"
#include "artemis/SystemManager.h"
#include "artemis/World.h"

#include <new>
#include <typeinfo>

namespace artemis {

EntityManager::EntityManager(World& world) : m_world(world), m_componentsByType(64) {}

EntityManager::~EntityManager() {
    // This notifies the systems, so the world's system manager must still be alive here.
    removeAllEntities();
    // Removed hooks may have created entities during the sweep; their objects die here too.
    for (int id = 0; id < m_nextAvailableId; ++id)
        m_blocks[id / kBlock][id % kBlock].~Entity();
    // The blocks are raw memory with entities built in place, hence the destructor calls by hand
    // before this.
    for (Entity* block : m_blocks)
        ::operator delete(block);
    // Sparse bags have gaps, so the sweep runs to the capacity; the count is only the number of
    // filled slots.
    for (int t = 0; t < m_componentsByType.getCapacity(); ++t) {
        Bag<Component*>* components = m_componentsByType[t];
        if (!components)
            continue;
        for (int i = 0; i < components->getCapacity(); ++i)
            delete (*components)[i];
        delete components;
    }
}

Entity& EntityManager::create() {
    // The entity removed last is reused first; null means the stack is empty and a new id is
    // needed.
    Entity* e = m_removedAndAvailable.removeLast();
    if (e) {
        e->reset();
    } else {
        e = allocateEntity(m_nextAvailableId++);
    }
    e->setUniqueId(m_uniqueEntityId++);
    m_activeEntities.set(e->getId(), e);
    ++m_count;
    ++m_totalCreated;
    return *e;
}

Entity* EntityManager::allocateEntity(int id) {
    // Relies on ids being requested in sequence, so that the first id of a block is the one that
    // allocates it.
    if (id % kBlock == 0)
        m_blocks.push_back(static_cast<Entity*>(::operator new(sizeof(Entity) * kBlock)));
    return new (&m_blocks[id / kBlock][id % kBlock]) Entity(&m_world, id);
}

void EntityManager::remove(Entity& e) {
    // A second removal of the same object would put it on the reuse stack twice and hand it out
    // to two creations.
    if (m_activeEntities.get(e.getId()) != &e)
        return;
    // With the slot emptied first, a nested remove() of this entity during refresh() returns
    // early. The type bits are cleared next, so the systems are told while the component objects
    // still exist.
    m_activeEntities.set(e.getId(), nullptr);
    e.setTypeBits(Bits());
    refresh(e);
    removeComponentsOfEntity(e);
    --m_count;
    ++m_totalRemoved;
    // Stacked last, so an entity created during refresh() cannot take over this object before its
    // old components are gone.
    m_removedAndAvailable.add(&e);
}

void EntityManager::removeAllEntities() {
    for (int i = 0; i < m_activeEntities.getCapacity(); ++i) {
        if (Entity* e = m_activeEntities[i])
            remove(*e);
    }
}

Bag<Component*>& EntityManager::getComponentBag(int typeId) {
    // Storing null is just a way to grow the bag so the unchecked index below is in range: id 64
    // in a bag of 64 makes it 128.
    if (typeId >= m_componentsByType.getCapacity())
        m_componentsByType.set(typeId, nullptr);
    Bag<Component*>* components = m_componentsByType[typeId];
    if (!components) {
        components = new Bag<Component*>(20);
        m_componentsByType.set(typeId, components);
    }
    return *components;
}

void EntityManager::addComponent(Entity& e, Component* component) {
    if (!component)
        return;
    // Component has a virtual destructor, so typeid yields the object's actual class even through
    // a base pointer.
    ComponentType& type = ComponentTypeManager::getTypeFor(typeid(*component));
    Bag<Component*>& components = getComponentBag(type.getId());
    if (Component* old = components.get(e.getId())) {
        // Adding the component already held must not delete it under the caller.
        if (old == component)
            return;
        // The old component is deleted and the systems are told while its type bit is clear,
        // before the new one is stored.
        removeComponent(e, type);
        refresh(e);
    }
    components.set(e.getId(), component);
    e.addTypeBit(type.getBit());
}

void EntityManager::removeComponent(Entity& e, ComponentType& type) {
    if (Bag<Component*>* components = m_componentsByType.get(type.getId())) {
        delete components->get(e.getId());
        components->set(e.getId(), nullptr);
    }
    e.removeTypeBit(type.getBit());
}

void EntityManager::removeComponentsOfEntity(Entity& e) {
    const int id = e.getId();
    for (int t = 0; t < m_componentsByType.getCapacity(); ++t) {
        Bag<Component*>* components = m_componentsByType[t];
        // Keeps the unchecked index in range and stops set() from growing the bag merely to store
        // null.
        if (!components || id >= components->getCapacity())
            continue;
        delete (*components)[id];
        components->set(id, nullptr);
    }
}

Component* EntityManager::getComponent(Entity& e, ComponentType& type) {
    Bag<Component*>* components = m_componentsByType.get(type.getId());
    return components ? components->get(e.getId()) : nullptr;
}

ImmutableBag<Component*>& EntityManager::getComponents(Entity& e) {
    // Refilled as a packed list, so positions in the result are not type ids.
    m_entityComponents.clear();
    for (int t = 0; t < m_componentsByType.getCapacity(); ++t) {
        Bag<Component*>* components = m_componentsByType[t];
        if (!components)
            continue;
        if (Component* c = components->get(e.getId()))
            m_entityComponents.add(c);
    }
    return m_entityComponents;
}

// Reaches the systems at once, unlike Entity::refresh(), which goes through the world's queue.
void EntityManager::refresh(Entity& e) {
    Bag<EntitySystem*>& systems = m_world.getSystemManager()->getSystemBag();
    for (int i = 0; i < systems.getCount(); ++i)
        systems[i]->change(e);
}

} // namespace artemis
