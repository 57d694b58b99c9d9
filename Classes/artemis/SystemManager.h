#pragma once
#include "artemis/Bag.h"

#include <map>
#include <typeindex>
#include <typeinfo>

namespace artemis {

class EntitySystem;
class World;

/// Registers systems with the world, one per class, and owns them.
class SystemManager {
public:
    explicit SystemManager(World& world);
    SystemManager(const SystemManager&) = delete;
    SystemManager& operator=(const SystemManager&) = delete;
    /// Deletes every system in registration order.
    ~SystemManager();

    /// Registers the system and gives it the world and its bit. If another system of the same
    /// class is registered already, the new one is deleted and the registered one returned.
    EntitySystem* setSystem(EntitySystem* system);
    /// Typed form of setSystem: returns the system that is registered for the class.
    template <typename T> T* setSystem(T* system) {
        return static_cast<T*>(setSystem(static_cast<EntitySystem*>(system)));
    }

    EntitySystem* getSystem(const std::type_info& type) const;
    template <typename T> T* getSystem() const { return static_cast<T*>(getSystem(typeid(T))); }

    ImmutableBag<EntitySystem*>& getSystems() { return m_bagged; }
    Bag<EntitySystem*>& getSystemBag() { return m_bagged; }

    void initializeAll();

private:
    World& m_world;
    std::map<std::type_index, EntitySystem*> m_systems;
    Bag<EntitySystem*> m_bagged{20};
};

} // namespace artemis
