/*
 * Counts down an entity's allowance while its position lies beyond the screen by more than its
 * sprite's content size, and removes it once the count is used up. The window size is read once,
 * in initialize, which must therefore run before the first entity is processed.
 */
#include "Game/BoundaryCheckSystem.h"

#include "Game/GameScreen.h"

#include "artemis/Entity.h"

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"

BoundaryCheckSystem::BoundaryCheckSystem() {
    addComponentType<PositionComponent>();
    addComponentType<RenderComponent>();
    addComponentType<BoundaryCheckComponent>();
}

BoundaryCheckSystem::~BoundaryCheckSystem() { eng::logDebug("round", "~BoundaryCheckSystem"); }

void BoundaryCheckSystem::initialize() {
    m_positionMapper.init(*m_world);
    m_renderMapper.init(*m_world);
    m_boundaryMapper.init(*m_world);
    m_winSize = GameScreen::size();
}

void BoundaryCheckSystem::processEntity(artemis::Entity& e) {
    const PositionComponent* p = m_positionMapper.get(e);
    const eng::Size size = m_renderMapper.get(e)->sprite->getContentSize();
    BoundaryCheckComponent* b = m_boundaryMapper.get(e);
    const bool outside = p->x < -size.width || p->y < -size.height || p->x > m_winSize.width + size.width ||
                         p->y > m_winSize.height + size.height;
    // Coming back inside stops the countdown but does not refill it.
    if (outside)
        b->count -= 1;
    if (b->count <= 0)
        e.remove();
}
