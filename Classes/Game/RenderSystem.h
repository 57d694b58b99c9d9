#pragma once
// Keeps each sprite on the play layer, at its entity's position and heading.
#include "Game/Components.h"

#include "artemis/ComponentMapper.h"
#include "artemis/InlineProcessingSystem.h"

namespace eng {
class Node;
}

class RenderSystem final : public artemis::InlineProcessingSystem<RenderSystem> {
public:
    /// `layer` holds the sprites (the play layer); it must outlive the system's entities.
    explicit RenderSystem(eng::Node* layer);
    ~RenderSystem() override;
    void initialize() override;
    void processEntity(artemis::Entity& e) override;
    eng::Node* getLayer() const { return m_layer; }

private:
    artemis::ComponentMapper<PositionComponent> m_positionMapper;
    artemis::ComponentMapper<RenderComponent> m_renderMapper;
    artemis::ComponentMapper<VelocityComponent> m_velocityMapper;
    eng::Node* m_layer;
};
