#pragma once
#include "artemis/Component.h"
#include "artemis/ComponentTypeManager.h"
#include "artemis/Entity.h"
#include "artemis/EntityManager.h"
#include "artemis/World.h"

#include <cassert>

namespace artemis {

/// Typed component access for systems: init() once (in initialize()), then get() per entity.
template <typename T> class ComponentMapper {
public:
    ComponentMapper() = default;
    explicit ComponentMapper(World& world) { init(world); }

    void init(World& world) {
        m_entityManager = world.getEntityManager();
        m_components = &m_entityManager->getComponentBag(ComponentTypeManager::getId<T>());
    }

    /// The entity's T, or null when it has none. Same as EntityManager::getComponent, without the
    /// type lookup: the type's bag is resolved once at init.
    T* get(Entity& e) const {
        assert(m_components && "ComponentMapper used before init()");
        return static_cast<T*>(m_components->get(e.getId()));
    }

private:
    EntityManager* m_entityManager = nullptr;
    Bag<Component*>* m_components = nullptr;
};

} // namespace artemis
