#pragma once
#include "artemis/Bag.h"
#include "artemis/ListPositions.h"

#include <map>
#include <string>

namespace artemis {

class Entity;

/// Sorts entities into named groups (a fish's kind id, "net", ...). An entity is in at most one.
class GroupManager {
public:
    GroupManager() = default;
    GroupManager(const GroupManager&) = delete;
    GroupManager& operator=(const GroupManager&) = delete;
    ~GroupManager();

    /// Leaves the previous group first.
    void set(std::string group, Entity& e);
    void remove(Entity& e);
    /// Empty when the entity is in no group.
    std::string getGroupOf(Entity& e) const;
    bool isGrouped(Entity& e) const;
    bool isInGroup(std::string group, Entity& e) const;
    /// Never null: a group never used is created empty. Order is insertion order, changed by
    /// swap-with-last removal.
    Bag<Entity*>* getEntities(std::string group);

private:
    using Groups = std::map<std::string, Bag<Entity*>*>;
    using Group = Groups::value_type;

    Group& groupFor(const std::string& name);

    // Slot = entity id. Points at the group's entry (name and list) in m_entitiesByGroup: entries
    // are never erased before the manager dies, so regrouping allocates nothing.
    Bag<Group*> m_groupByEntity{20};
    Groups m_entitiesByGroup;
    // An entity is in one group at a time, so one table of places serves every group's list.
    ListPositions m_positions;
};

} // namespace artemis
