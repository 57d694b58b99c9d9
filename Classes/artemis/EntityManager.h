#pragma once
#include "artemis/Bag.h"
#include "artemis/ComponentType.h"

#include <vector>

namespace artemis {

class Component;
class Entity;
class World;

/// Owns every entity object and every component. Components are stored per type in sparse bags
/// indexed by entity id, so a lookup is two array reads.
class EntityManager {
public:
    explicit EntityManager(World& world);
    EntityManager(const EntityManager&) = delete;
    EntityManager& operator=(const EntityManager&) = delete;
    /// Removes every live entity as remove() does (systems get their removed hooks), then frees
    /// the entity objects and any component still stored.
    ~EntityManager();

    /// Reuses the most recently removed object if there is one. The entity is in no system yet.
    Entity& create();
    /// Immediate removal: drops it from every system, deletes its components, keeps the object for
    /// reuse. An entity that is not active is left alone.
    void remove(Entity& e);
    void removeAllEntities();

    void addComponent(Entity& e, Component* component);
    void removeComponent(Entity& e, ComponentType& type);
    void removeComponentsOfEntity(Entity& e);
    Component* getComponent(Entity& e, ComponentType& type);
    ImmutableBag<Component*>& getComponents(Entity& e);
    /// The sparse bag of one component type (slot = entity id), created empty if no component of
    /// that type was added yet. It lives as long as the manager, so mappers may keep it.
    Bag<Component*>& getComponentBag(int typeId);

    /// Re-evaluates the entity's membership in every system, in registration order, right now.
    void refresh(Entity& e);

    Entity* getEntity(int id) const { return m_activeEntities.get(id); }
    bool isActive(int id) const { return m_activeEntities.get(id) != nullptr; }
    int getEntityCount() const { return m_count; }
    int getTotalCreated() const { return m_totalCreated; }
    int getTotalRemoved() const { return m_totalRemoved; }

private:
    Entity* allocateEntity(int id);

    // Entity objects live in blocks of kBlock, the one with id i at m_blocks[i / kBlock]: they are
    // never freed before the manager, and neighbours in id sit side by side in memory.
    static constexpr int kBlock = 256;
    std::vector<Entity*> m_blocks;

    World& m_world;
    Bag<Entity*> m_activeEntities;
    Bag<Entity*> m_removedAndAvailable;
    int m_nextAvailableId = 0;
    int m_count = 0;
    int m_uniqueEntityId = 0;
    int m_totalCreated = 0;
    int m_totalRemoved = 0;
    Bag<Bag<Component*>*> m_componentsByType;
    Bag<Component*> m_entityComponents;
};

} // namespace artemis
