#pragma once
// Visiting every live entity of a world, in id order (the order the state hash relies on).
#include "artemis/Entity.h"
#include "artemis/EntityManager.h"
#include "artemis/World.h"

template <class F> void forEachLiveEntity(artemis::World* world, F&& f) {
    // Ids are reused, so the live ones sit low: stop once every live entity has been seen.
    artemis::EntityManager* em = world->getEntityManager();
    const int n = em->getTotalCreated();
    const int live = em->getEntityCount();
    for (int id = 0, seen = 0; id < n && seen < live; ++id) {
        if (artemis::Entity* e = em->getEntity(id)) {
            ++seen;
            f(*e);
        }
    }
}
