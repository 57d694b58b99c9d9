#pragma once
// A node that draws the physics world's shape outlines over the play layer while it is visible.
#include "engine/scene/Node.h"

class b2World;
class GLESDebugDraw;

class PhysicsDebugNode : public eng::Node {
public:
    static PhysicsDebugNode* create(b2World* world, GLESDebugDraw* draw);
    using eng::Node::init;
    bool init(b2World* world, GLESDebugDraw* draw);
    /// The world is going away: draw nothing from now on.
    void detachWorld() { m_world = nullptr; }
    void draw(eng::Renderer& renderer, const eng::AffineTransform& worldTransform) override;

private:
    b2World* m_world = nullptr;
    GLESDebugDraw* m_draw = nullptr;
    std::vector<eng::Vec2> m_scratch;
};
