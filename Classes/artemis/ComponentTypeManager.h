#pragma once
// Process-wide registry of component classes. Types are keyed on the run-time class, so they are
// numbered in the order classes are first seen; only one world may be alive at a time.
#include "artemis/ComponentType.h"

#include <map>
#include <typeindex>
#include <typeinfo>

namespace artemis {

class ComponentTypeManager {
public:
    ComponentTypeManager() = delete;

    /// The type of that class, registered on first request. The reference stays valid until
    /// deleteComponentTypes().
    static ComponentType& getTypeFor(const std::type_info& type);
    template <typename T> static ComponentType& getTypeFor() { return getTypeFor(typeid(T)); }
    template <typename T> static Bits getBit() { return getTypeFor<T>().getBit(); }
    template <typename T> static int getId() { return getTypeFor<T>().getId(); }

    static void deleteComponentTypes();

private:
    // Held by value: map nodes do not move, so references handed out stay put.
    static std::map<std::type_index, ComponentType>& componentTypes();
};

} // namespace artemis
