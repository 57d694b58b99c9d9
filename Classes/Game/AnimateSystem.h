#pragma once
// Starts each entity's animation once: forever, or once and then the entity is removed.
#include "Game/Components.h"

#include "artemis/ComponentMapper.h"
#include "artemis/InlineProcessingSystem.h"

namespace eng {
class Action;
class ActionInterval;
class Node;
} // namespace eng

class AnimateSystem final : public artemis::InlineProcessingSystem<AnimateSystem> {
public:
    explicit AnimateSystem(eng::Node* layer);
    ~AnimateSystem() override;
    void initialize() override;
    void processEntity(artemis::Entity& e) override;

    /// What the system runs for `action`: repeated forever, or followed by the entity's removal
    /// (autoreleased; null when neither flag is set).
    static eng::Action* wrap(eng::ActionInterval* action, bool repeatForever, bool removeWhenDone);

    /// Tag of a fish's shadow child, which plays the same animation as the fish.
    static constexpr int kShadowTag = 1024;

private:
    artemis::ComponentMapper<RenderComponent> m_renderMapper;
    artemis::ComponentMapper<AnimateComponent> m_animateMapper;
    eng::Node* m_layer;
};
