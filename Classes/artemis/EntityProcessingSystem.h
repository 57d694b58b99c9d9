#pragma once
#include "artemis/EntitySystem.h"

namespace artemis {

/// A system that visits each of its entities in turn.
class EntityProcessingSystem : public EntitySystem {
public:
    void processEntities(ImmutableBag<Entity*>& entities) override;
    bool checkProcessing() override { return true; }
    virtual void processEntity(Entity& e) = 0;
};

} // namespace artemis
