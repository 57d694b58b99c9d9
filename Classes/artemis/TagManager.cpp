/*
 * Maps each tag to an entity it does not own; finding by tag is a map lookup, finding by entity a
 * scan.
 */
#include "artemis/TagManager.h"

namespace artemis {

void TagManager::subscribe(std::string tag, Entity& e) {
    remove(e);
    m_entityByTag[std::move(tag)] = &e;
}

void TagManager::unSubscribe(std::string tag) { m_entityByTag.erase(tag); }

Entity* TagManager::getEntity(std::string tag) const {
    auto it = m_entityByTag.find(tag);
    return it == m_entityByTag.end() ? nullptr : it->second;
}

bool TagManager::isSubscribed(std::string tag) const { return m_entityByTag.count(tag) != 0; }

// One match is enough: subscribe() calls this before storing a tag, so an entity holds at most
// one.
void TagManager::remove(Entity& e) {
    for (auto it = m_entityByTag.begin(); it != m_entityByTag.end(); ++it) {
        if (it->second == &e) {
            m_entityByTag.erase(it);
            return;
        }
    }
}

} // namespace artemis
