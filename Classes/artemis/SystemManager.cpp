/*
 * Owns the systems, with a map for lookup by class and a bag that fixes the order of initialising
 * and deleting.
 */
#include "artemis/SystemManager.h"

#include "artemis/EntitySystem.h"
#include "artemis/SystemBitManager.h"

namespace artemis {

SystemManager::SystemManager(World& world) : m_world(world) {}

SystemManager::~SystemManager() {
    for (int i = 0; i < m_bagged.getCount(); ++i)
        delete m_bagged[i];
}

EntitySystem* SystemManager::setSystem(EntitySystem* system) {
    if (!system)
        return nullptr;
    // The class of the object itself, whatever pointer type the caller held.
    const std::type_info& type = typeid(*system);
    auto it = m_systems.find(type);
    if (it != m_systems.end()) {
        // Registering the same object twice must not delete it.
        if (it->second != system)
            delete system;
        return it->second;
    }
    system->setWorld(&m_world);
    m_systems.emplace(type, system);
    m_bagged.add(system);
    system->setSystemBit(SystemBitManager::getBitFor(type));
    return system;
}

EntitySystem* SystemManager::getSystem(const std::type_info& type) const {
    auto it = m_systems.find(type);
    return it == m_systems.end() ? nullptr : it->second;
}

// The count is read on every step, so a system registered from an initialize() hook is initialised
// too.
void SystemManager::initializeAll() {
    for (int i = 0; i < m_bagged.getCount(); ++i)
        m_bagged[i]->initialize();
}

} // namespace artemis
