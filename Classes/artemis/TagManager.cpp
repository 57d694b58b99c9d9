/*
 * Maps tags to entities so that an entity holds at most one tag, because subscribing first removes
 * its old one. Erased map nodes are kept aside and refilled by later subscriptions, which spares
 * an allocation for each reused node.
 */
#include "artemis/TagManager.h"

namespace artemis {

void TagManager::subscribe(std::string tag, Entity& e) {
    // This must precede the lookup: when the entity already holds this very tag, its entry is
    // erased here and an iterator found earlier would dangle.
    remove(e);
    auto it = m_entityByTag.find(tag);
    if (it != m_entityByTag.end()) {
        it->second = &e;
        return;
    }
    if (m_spare.empty()) {
        m_entityByTag.emplace(std::move(tag), &e);
        return;
    }
    Map::node_type node = std::move(m_spare.back());
    m_spare.pop_back();
    node.key() = std::move(tag);
    node.mapped() = &e;
    m_entityByTag.insert(std::move(node));
}

void TagManager::erase(Map::iterator it) {
    // extract unlinks the node without freeing it; once 64 spares are held, it is freed when this
    // function returns.
    Map::node_type node = m_entityByTag.extract(it);
    if (m_spare.size() < kSpareNodes)
        m_spare.push_back(std::move(node));
}

void TagManager::unSubscribe(std::string tag) {
    auto it = m_entityByTag.find(tag);
    if (it != m_entityByTag.end())
        erase(it);
}

Entity* TagManager::getEntity(std::string tag) const {
    auto it = m_entityByTag.find(tag);
    return it == m_entityByTag.end() ? nullptr : it->second;
}

bool TagManager::isSubscribed(std::string tag) const { return m_entityByTag.count(tag) != 0; }

void TagManager::remove(Entity& e) {
    for (auto it = m_entityByTag.begin(); it != m_entityByTag.end(); ++it) {
        if (it->second == &e) {
            erase(it);
            return;
        }
    }
}

} // namespace artemis
