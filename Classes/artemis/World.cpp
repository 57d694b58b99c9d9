#include "artemis/World.h"

#include "artemis/ComponentType.h"
#include "artemis/ComponentTypeManager.h"
#include "artemis/Entity.h"
#include "artemis/EntityManager.h"
#include "artemis/GroupManager.h"
#include "artemis/SystemBitManager.h"
#include "artemis/SystemManager.h"
#include "artemis/TagManager.h"

namespace artemis {

World::World() {
    m_systemManager = new SystemManager(*this);
    m_entityManager = new EntityManager(*this);
    m_groupManager = new GroupManager();
    m_tagManager = new TagManager();
}

World::~World() {
    m_refreshed.clear();
    m_deleted.clear();
    // Each pointer stays valid while its object is being destroyed: removed hooks that run inside
    // the entity manager's destructor may still reach the managers through the world.
    delete m_entityManager;
    m_entityManager = nullptr;
    delete m_systemManager;
    m_systemManager = nullptr;
    delete m_groupManager;
    m_groupManager = nullptr;
    delete m_tagManager;
    m_tagManager = nullptr;
    ComponentTypeManager::deleteComponentTypes();
    SystemBitManager::removeBitSets();
    ComponentType::reset();
}

Entity& World::createEntity() { return m_entityManager->create(); }

Entity* World::getEntity(int id) const { return m_entityManager->getEntity(id); }

void World::refreshEntity(Entity& e) { m_refreshed.add(&e); }

void World::deleteEntity(Entity& e) {
    // A removed entity's object waits for reuse; queuing it now would delete whichever entity
    // gets that object before the next loopStart.
    if (!m_entityManager->isActive(e.getId()))
        return;
    if (!m_deleted.contains(&e))
        m_deleted.add(&e);
}

void World::loopStart() {
    // Hooks may queue more work while these run; the counts are read again on every step so
    // nothing queued meanwhile is dropped by the clear.
    if (!m_refreshed.isEmpty()) {
        for (int i = 0; i < m_refreshed.getCount(); ++i) {
            Entity& e = *m_refreshed[i];
            // An entity removed in an earlier frame holds no components; it must not rejoin anything.
            if (m_entityManager->isActive(e.getId()))
                m_entityManager->refresh(e);
        }
        m_refreshed.clear();
    }
    if (!m_deleted.isEmpty()) {
        for (int i = 0; i < m_deleted.getCount(); ++i) {
            Entity& e = *m_deleted[i];
            // A stale removal of an entity already gone would otherwise recycle its object twice.
            if (!m_entityManager->isActive(e.getId()))
                continue;
            m_groupManager->remove(e);
            m_tagManager->remove(e);
            m_entityManager->remove(e);
        }
        m_deleted.clear();
    }
}

} // namespace artemis
