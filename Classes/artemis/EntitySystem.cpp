#include "artemis/EntitySystem.h"

#include "artemis/Entity.h"

namespace artemis {

EntitySystem::~EntitySystem() = default;

void EntitySystem::change(Entity& e) {
    // Without a bit of its own (unregistered, or past the 32nd class) the system could not tell
    // its members apart and would send removed hooks for entities it never held.
    if (m_systemBit.none() || m_typeFlags.none())
        return;
    const bool contains = (e.getSystemBits() & m_systemBit) == m_systemBit;
    const bool interest = (e.getTypeBits() & m_typeFlags) == m_typeFlags;
    if (interest && !contains) {
        m_positions.add(m_actives, e);
        e.addSystemBit(m_systemBit);
        added(e);
    } else if (!interest && contains) {
        remove(e);
    }
}

void EntitySystem::remove(Entity& e) {
    m_positions.remove(m_actives, e);
    e.removeSystemBit(m_systemBit);
    removed(e);
}

void EntitySystem::process() {
    if (!checkProcessing())
        return;
    begin();
    processEntities(m_actives);
    end();
}

} // namespace artemis
