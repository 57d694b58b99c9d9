/*
 * Copies each processed entity's position and heading onto its sprite, one way, so a position or
 * rotation set on the sprite elsewhere lasts only until the next pass.
 */
#include "Game/RenderSystem.h"

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "ui/LayerOrder.h"

RenderSystem::RenderSystem(eng::Node* layer) : m_layer(layer) {
    // These three types are required of an entity, so processEntity reads its mappers without null
    // checks.
    addComponentType<PositionComponent>();
    addComponentType<VelocityComponent>();
    addComponentType<RenderComponent>();
}

RenderSystem::~RenderSystem() { eng::logDebug("round", "~RenderSystem"); }

void RenderSystem::initialize() {
    m_positionMapper.init(*m_world);
    m_renderMapper.init(*m_world);
    m_velocityMapper.init(*m_world);
}

void RenderSystem::processEntity(artemis::Entity& e) {
    eng::Sprite* sprite = m_renderMapper.get(e)->sprite;
    // A sprite that already has a parent stays under it.
    if (!sprite->getParent() && m_layer)
        m_layer->addChild(sprite, layerorder::kFishZ);
    // The engine turns clockwise from +y; headings are counter-clockwise from +x.
    sprite->setRotation(90.f - m_velocityMapper.get(e)->angle);
    const PositionComponent* p = m_positionMapper.get(e);
    sprite->setPosition(p->x, p->y);
}
