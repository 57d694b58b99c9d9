#pragma once
#include <map>
#include <string>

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
    std::map<std::string, Entity*> m_entityByTag;
};

} // namespace artemis
