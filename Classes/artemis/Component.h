#pragma once

namespace artemis {

/// Base of every component. Game code creates components with new and hands them to an entity;
/// from then on the entity manager owns and deletes them.
class Component {
public:
    virtual ~Component() = default;
};

} // namespace artemis
