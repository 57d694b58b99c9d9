/*
 * Keeps one entity list per group name and, per entity id, a pointer to the map entry that holds
 * both name and list. set() leaves the old group before joining the new one, and both go through
 * one shared table of list positions.
 */
#include "artemis/GroupManager.h"

#include "artemis/Entity.h"

namespace artemis {

GroupManager::~GroupManager() {
    for (auto& group : m_entitiesByGroup)
        delete group.second;
}

// Map nodes never move, so the entry pointers kept per entity survive later insertions.
GroupManager::Group& GroupManager::groupFor(const std::string& name) {
    auto it = m_entitiesByGroup.find(name);
    if (it == m_entitiesByGroup.end())
        it = m_entitiesByGroup.emplace(name, new Bag<Entity*>(32)).first;
    return *it;
}

void GroupManager::set(std::string group, Entity& e) {
    remove(e);
    Group& entry = groupFor(group);
    m_positions.add(*entry.second, e);
    m_groupByEntity.set(e.getId(), &entry);
}

void GroupManager::remove(Entity& e) {
    Group* entry = m_groupByEntity.get(e.getId());
    if (!entry)
        return;
    m_groupByEntity.set(e.getId(), nullptr);
    m_positions.remove(*entry->second, e);
}

std::string GroupManager::getGroupOf(Entity& e) const {
    const Group* entry = m_groupByEntity.get(e.getId());
    return entry ? entry->first : std::string();
}

bool GroupManager::isGrouped(Entity& e) const {
    const Group* entry = m_groupByEntity.get(e.getId());
    return entry && !entry->first.empty();
}

// An entity without an entry matches the empty name, in line with getGroupOf().
bool GroupManager::isInGroup(std::string group, Entity& e) const {
    const Group* entry = m_groupByEntity.get(e.getId());
    return entry ? entry->first == group : group.empty();
}

Bag<Entity*>* GroupManager::getEntities(std::string group) { return groupFor(group).second; }

} // namespace artemis
