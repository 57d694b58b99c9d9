#pragma once
#include "artemis/Bag.h"

#include <vector>

namespace artemis {

class Entity;

/// Remembers where each entity sits in a list bag, so that removal by value, with the same
/// swap-with-last result as Bag::remove, needs no search. Falls back to searching when the list
/// was changed behind its back.
class ListPositions {
public:
    /// Appends the entity to the list and records its place.
    void add(Bag<Entity*>& list, Entity& e);
    /// False when the entity is not in the list.
    bool remove(Bag<Entity*>& list, Entity& e);

private:
    void setPosition(int id, int position);

    std::vector<int> m_positionById; // -1: not in the list
};

} // namespace artemis
