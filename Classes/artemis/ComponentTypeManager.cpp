/*
 * Maps each run-time class to its bit and id, filling the map on first lookup.
 */
#include "artemis/ComponentTypeManager.h"

namespace artemis {

std::map<std::type_index, ComponentType>& ComponentTypeManager::componentTypes() {
    static std::map<std::type_index, ComponentType> types;
    return types;
}

ComponentType& ComponentTypeManager::getTypeFor(const std::type_info& type) {
    auto& types = componentTypes();
    auto it = types.find(type);
    // Constructing a ComponentType uses up a number, so it happens only on a miss.
    if (it == types.end())
        it = types.emplace(type, ComponentType()).first;
    return it->second;
}

// The numbering counters keep their values; ComponentType::reset() restarts them.
void ComponentTypeManager::deleteComponentTypes() { componentTypes().clear(); }

} // namespace artemis
