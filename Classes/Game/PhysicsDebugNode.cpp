/*
 * Draws the physics world's outlines: on each draw GLESDebugDraw collects line batches, whose
 * points go through the node's transform and on to the renderer in the batch's colour.
 */
#include "Game/PhysicsDebugNode.h"

#include "Game/GLESDebugDraw.h"

#include "engine/render/Renderer.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListener.h"

PhysicsDebugNode* PhysicsDebugNode::create(b2World* world, GLESDebugDraw* draw) {
    return eng::createAutoreleased<PhysicsDebugNode>(world, draw);
}

bool PhysicsDebugNode::init(b2World* world, GLESDebugDraw* draw) {
    // Refusing a null draw here is what lets draw() use m_draw without a check of its own.
    if (!eng::Node::init() || !world || !draw)
        return false;
    m_world = world;
    m_draw = draw;
    // F4 shows and hides the outlines, so anyone can check in the running game that shapes match the art.
    auto* keys = eng::EventListenerKeyboard::create();
    // The lambda holds a raw this, so the listener must not outlive the node it is registered
    // with.
    keys->onKeyPressed = [this](eng::KeyCode key, eng::Event*) {
        if (key == eng::KeyCode::F4)
            setVisible(!isVisible());
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void PhysicsDebugNode::draw(eng::Renderer& renderer, const eng::AffineTransform& worldTransform) {
    if (!m_world)
        return;
    m_draw->collectWorld(*m_world);
    for (const GLESDebugDraw::LineBatch& batch : m_draw->getBatches()) {
        if (batch.points.empty())
            continue;
        // Clearing keeps the vector's capacity for later batches.
        m_scratch.clear();
        for (const eng::Vec2& p : batch.points)
            m_scratch.push_back(worldTransform.apply(p));
        renderer.drawLines(m_scratch.data(), static_cast<int>(m_scratch.size()), batch.color);
    }
}
