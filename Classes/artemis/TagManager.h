#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace artemis {

class Entity;

/// Names single entities ("the cannon", "the laser"). One entity per tag.
class TagManager {
public:
    /// Drops the entity's previous tag first; a previous holder of the tag is replaced.
    void subscribe(std::string tag, Entity& e);
    void unSubscribe(std::string tag);
    Entity* getEntity(std::string tag) const;
    bool isSubscribed(std::string tag) const;
    /// Erases the first tag, in key order, that names the entity.
    void remove(Entity& e);

private:
    using Map = std::map<std::string, Entity*>;
    /// Erases the entry and keeps its node for the next tag: every fish is tagged with its serial.
    void erase(Map::iterator it);

    static constexpr std::size_t kSpareNodes = 64;
    Map m_entityByTag;
    std::vector<Map::node_type> m_spare;
};

} // namespace artemis
