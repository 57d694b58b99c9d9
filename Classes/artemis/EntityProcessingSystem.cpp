#include "artemis/EntityProcessingSystem.h"

namespace artemis {

void EntityProcessingSystem::processEntities(ImmutableBag<Entity*>& entities) {
    // The count is read on every step: a component replaced during processing drops its entity at
    // once, and the list must not be overrun.
    if (&entities == &m_actives) {
        // Own list: plain array reads instead of two virtual calls per entity.
        for (int i = 0; i < m_actives.getCount(); ++i)
            processEntity(*m_actives[i]);
        return;
    }
    for (int i = 0; i < entities.getCount(); ++i)
        processEntity(*entities.get(i));
}

} // namespace artemis
