#pragma once
#include "artemis/Component.h"
#include "artemis/ComponentTypeManager.h"
#include "artemis/Entity.h"
#include "artemis/EntityManager.h"
#include "artemis/World.h"

namespace artemis {

/// Typed component access for systems: init() once (in initialize()), then get() per entity.
template <typename T>
class ComponentMapper {
public:
    ComponentMapper() = default;
    explicit ComponentMapper(World& world) { init(world); }

    void init(World& world) {
        m_entityManager = world.getEntityManager();
        m_typeId = ComponentTypeManager::getId<T>();
        m_components = m_entityManager->getComponentBag(m_typeId);
    }

    /// The entity's T, or null when it has none.
    T* get(Entity& e) {
        // The type's bag appears with its first component and then lives as long as the manager.
        if (!m_components && !(m_components = m_entityManager->getComponentBag(m_typeId))) return nullptr;
        return static_cast<T*>(m_components->get(e.getId()));
    }

private:
    EntityManager* m_entityManager = nullptr;
    int m_typeId = 0;
    Bag<Component*>* m_components = nullptr;
};

} // namespace artemis
