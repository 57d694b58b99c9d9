#pragma once
#include "artemis/Bag.h"

namespace artemis {

class Entity;
class EntityManager;
class GroupManager;
class SystemManager;
class TagManager;

/// Ties the managers together and applies the frame's queued refreshes and deletions in
/// loopStart(). Component types and system bits are process-wide, so only one world may be
/// alive at a time; destroying it numbers them from the start again.
class World {
public:
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    /// Drops the queues unapplied, removes every entity (systems see their removed hooks), deletes
    /// the systems and managers, then resets the type and system-bit registries.
    ~World();

    SystemManager* getSystemManager() const { return m_systemManager; }
    EntityManager* getEntityManager() const { return m_entityManager; }
    TagManager* getTagManager() const { return m_tagManager; }
    GroupManager* getGroupManager() const { return m_groupManager; }

    Entity& createEntity();
    Entity* getEntity(int id) const;

    void setDelta(float delta) { m_delta = delta; }
    float getDelta() const { return m_delta; }

    /// Queued for the next loopStart(); queuing twice refreshes twice, with the same result.
    void refreshEntity(Entity& e);
    /// Queued once for the next loopStart(), however often it is asked.
    void deleteEntity(Entity& e);

    /// Once per frame, before the systems run: refreshes first, then deletions.
    void loopStart();

private:
    SystemManager* m_systemManager = nullptr;
    EntityManager* m_entityManager = nullptr;
    TagManager* m_tagManager = nullptr;
    GroupManager* m_groupManager = nullptr;
    float m_delta = 0;
    Bag<Entity*> m_refreshed;
    Bag<Entity*> m_deleted;
};

} // namespace artemis
