#include "artemis/TagManager.h"

namespace artemis {

void TagManager::subscribe(std::string tag, Entity& e) {
    remove(e);
    m_tagByEntity[std::move(tag)] = &e;
}

void TagManager::unSubscribe(std::string tag) { m_tagByEntity.erase(tag); }

Entity* TagManager::getEntity(std::string tag) const {
    auto it = m_tagByEntity.find(tag);
    return it == m_tagByEntity.end() ? nullptr : it->second;
}

bool TagManager::isSubscribed(std::string tag) const { return m_tagByEntity.count(tag) != 0; }

void TagManager::remove(Entity& e) {
    for (auto it = m_tagByEntity.begin(); it != m_tagByEntity.end(); ++it) {
        if (it->second == &e) {
            m_tagByEntity.erase(it);
            return;
        }
    }
}

} // namespace artemis
