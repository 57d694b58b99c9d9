/*
 * Keeps a table from entity id to list index beside a bag. The table is only a hint: remove()
 * checks it against the list and scans when the two disagree.
 */
#include "artemis/ListPositions.h"

#include "artemis/Entity.h"

namespace artemis {

void ListPositions::setPosition(int id, int position) {
    // Grows by half as much again: id 100 makes 151 slots.
    if (id >= int(m_positionById.size()))
        m_positionById.resize(id + 1 + id / 2, -1);
    m_positionById[id] = position;
}

void ListPositions::add(Bag<Entity*>& list, Entity& e) {
    list.add(&e);
    setPosition(e.getId(), list.getCount() - 1);
}

bool ListPositions::remove(Bag<Entity*>& list, Entity& e) {
    const int id = e.getId();
    int position = id < int(m_positionById.size()) ? m_positionById[id] : -1;
    if (position < 0 || position >= list.getCount() || list[position] != &e) {
        position = -1;
        for (int i = 0; i < list.getCount(); ++i) {
            if (list[i] == &e) {
                position = i;
                break;
            }
        }
        if (position < 0)
            return false;
    }
    const int last = list.getCount() - 1;
    Entity* moved = list[last];
    list.removeAt(position);
    setPosition(id, -1);
    // The last entity now fills the gap: removing index 1 of 5 records 1 for the one from index 4.
    if (position != last)
        setPosition(moved->getId(), position);
    return true;
}

} // namespace artemis
