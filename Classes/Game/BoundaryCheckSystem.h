#pragma once
// Removes fish that have spent their allowed frames outside the screen and its sprite-size margin.
#include "Game/Components.h"

#include "artemis/ComponentMapper.h"
#include "artemis/InlineProcessingSystem.h"

#include "engine/base/Types.h"

class BoundaryCheckSystem final : public artemis::InlineProcessingSystem<BoundaryCheckSystem> {
public:
    BoundaryCheckSystem();
    ~BoundaryCheckSystem() override;
    /// Takes the window size.
    void initialize() override;
    void processEntity(artemis::Entity& e) override;

private:
    artemis::ComponentMapper<PositionComponent> m_positionMapper;
    artemis::ComponentMapper<RenderComponent> m_renderMapper;
    artemis::ComponentMapper<BoundaryCheckComponent> m_boundaryMapper;
    eng::Size m_winSize;
};
