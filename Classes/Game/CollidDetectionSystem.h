#pragma once
// Finds which shapes begin to touch. Bodies do not simulate motion: the movement system moves the
// entities and their bodies are teleported after every step. From the contacts it bounces bullets
// off the walls, turns bullets that hit a fish into nets, and reports the fish that nets,
// explosions, the screen bomb and the laser touched, in the two maps the game scene owns.
#include "Game/CollidDetectionSystemDelegate.h"
#include "Game/Components.h"
#include "Game/FishGameData.h"

#include "artemis/ComponentMapper.h"
#include "artemis/InlineProcessingSystem.h"

#include <box2d/box2d.h>

#include <map>

class GLESDebugDraw;
class PhysicsDebugNode;
namespace eng {
class Node;
}

class CollidDetectionSystem final : public artemis::InlineProcessingSystem<CollidDetectionSystem>,
                                    public b2ContactListener,
                                    public CollidDetectionSystemDelegate {
public:
    using NetHits = KeptSortedMap<long long, FishGameData::ConnonEntity>;
    using BombHits = KeptSortedMap<long long, FishGameData::BombEntity>;

    CollidDetectionSystem(NetHits* netHits, BombHits* bombHits);
    ~CollidDetectionSystem() override;

    void initialize() override;
    void processEntities(artemis::ImmutableBag<artemis::Entity*>& entities) override;
    void processEntity(artemis::Entity& e) override;
    virtual void initializeBounce();
    virtual void BeginContact(b2Contact* contact) override;
    virtual void EndContact(b2Contact* contact) override;
    virtual b2World* getb2World() override { return m_world2d; }

    /// Steps the physics world, counts down lives, teleports bodies, and opens nets where bullets hit.
    void tick(float dt);
    void drawNet(long long owner, int batteryId, float x, float y);
    /// True when the fish is new to this frame's list (it will be rolled once for all nets).
    bool addToFishList(long long owner, int type, artemis::Entity* fish);
    void addToBombList(long long owner, int type, artemis::Entity* fish, float x, float y);

    /// Puts the (hidden) outline node of every physics shape, coloured by collision category, on
    /// `layer`; from then on the F4 key shows and hides it. initialize() does this with the render
    /// system's layer when there is one.
    void attachDebugDraw(eng::Node* layer);
    bool isDebugDrawShown() const;
    GLESDebugDraw* getDebugDraw() const { return m_debugDraw; }

private:
    artemis::Entity* entityOf(b2Fixture* fixture) const;
    bool isWall(b2Body* body) const;

    float m_wallAngles[4] = {-90.f, 0.f, 180.f, 90.f};
    NetHits* m_netHits;
    BombHits* m_bombHits;
    artemis::ComponentMapper<PositionComponent> m_positionMapper;
    artemis::ComponentMapper<RenderComponent> m_renderMapper;
    artemis::ComponentMapper<CollidableComponent> m_collidableMapper;
    artemis::ComponentMapper<VelocityComponent> m_velocityMapper;
    artemis::ComponentMapper<DataComponent> m_dataMapper;
    b2World* m_world2d = nullptr;
    GLESDebugDraw* m_debugDraw = nullptr;
    KeptSortedMap<int, artemis::Entity*> m_hitBullets;
    PhysicsDebugNode* m_debugNode = nullptr;
};
