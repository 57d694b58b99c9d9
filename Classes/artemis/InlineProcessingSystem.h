#pragma once
#include "artemis/EntityProcessingSystem.h"

#include <type_traits>

namespace artemis {

/// An EntityProcessingSystem whose loop calls the concrete class's processEntity directly, so the
/// per-entity work is inlined instead of going through a virtual call. Derive as
/// `class MovementSystem final : public InlineProcessingSystem<MovementSystem>`; everything else
/// (membership, hooks, the count read on every step) is the same.
template <typename Derived> class InlineProcessingSystem : public EntityProcessingSystem {
public:
    void processEntities(ImmutableBag<Entity*>& entities) override {
        // final makes the call below exact: no subclass could override processEntity again.
        static_assert(std::is_final_v<Derived>, "derive a final class from InlineProcessingSystem");
        if (&entities != &m_actives) {
            EntityProcessingSystem::processEntities(entities);
            return;
        }
        Derived& self = static_cast<Derived&>(*this);
        for (int i = 0; i < m_actives.getCount(); ++i)
            self.processEntity(*m_actives[i]);
    }
};

} // namespace artemis
