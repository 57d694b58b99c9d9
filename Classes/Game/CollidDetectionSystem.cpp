/*
 * Carries entity positions into a Box2D world and turns its contacts into game results: bounced
 * bullets, opened nets and lists of hit fish. Each frame tick steps the world while BeginContact
 * sorts the new contacts, then moves the bodies to their components' positions and opens nets for
 * the bullets that hit; processEntity afterwards gives a body to entities still without one. The
 * hit lists come from the constructor's caller and are only filled here, keyed by the owner's
 * serial. A body's user data holds either an entity or the address of a wall angle, so isWall has
 * to be asked before entityOf.
 */
#include "Game/CollidDetectionSystem.h"

#include "Game/EntityFactory.h"
#include "Game/FishMath.h"
#include "Game/GB2ShapeCache.h"
#include "Game/GLESDebugDraw.h"
#include "Game/GameScreen.h"
#include "Game/PhysicsDebugNode.h"
#include "Game/RenderSystem.h"
#include "Game/RoundStats.h"
#include "ui/LayerOrder.h"

#include "artemis/Entity.h"
#include "artemis/GroupManager.h"
#include "artemis/SystemManager.h"
#include "artemis/World.h"

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/runtime/FrameStats.h"

#include <box2d/box2d.h>
#include <cstdlib>

namespace {
using namespace CollisionCategory;
// Component positions and wall sizes are in points and are multiplied by this on their way into
// Box2D.
constexpr float k = FishMath::kMetresPerPoint;

// Groups are read with atoi, so a word such as "net" becomes 0 and counts as neither fish nor
// bullet.
bool isFishKind(int group) { return group >= 1000 && group <= 9999; }
bool isBulletKind(int group) { return group >= 10000 && group <= 99999; }
} // namespace

CollidDetectionSystem::CollidDetectionSystem(NetHits* netHits, BombHits* bombHits)
    : m_netHits(netHits), m_bombHits(bombHits) {
    addComponentType<PositionComponent>();
    addComponentType<RenderComponent>();
    addComponentType<CollidableComponent>();
}

CollidDetectionSystem::~CollidDetectionSystem() {
    eng::logDebug("round", "~CollidDetectionSystem");
    // The node draws from the world, so it is detached before the world is deleted; the release
    // pairs with the retain in attachDebugDraw.
    if (m_debugNode) {
        m_debugNode->detachWorld();
        m_debugNode->removeFromParentAndCleanup(true);
        m_debugNode->release();
    }
    delete m_world2d;
    delete m_debugDraw;
}

void CollidDetectionSystem::initialize() {
    m_positionMapper.init(*m_world);
    m_renderMapper.init(*m_world);
    m_collidableMapper.init(*m_world);
    // Velocity and data are not among the required component types, so an entity may lack them and
    // their mappers' results are checked for null before use.
    m_velocityMapper.init(*m_world);
    m_dataMapper.init(*m_world);
    m_world2d = new b2World(b2Vec2(0.f, 0.f));
    m_world2d->SetAllowSleeping(true);
    m_debugDraw = new GLESDebugDraw(32.f);
    m_world2d->SetDebugDraw(m_debugDraw);
    m_debugDraw->SetFlags(b2Draw::e_shapeBit | b2Draw::e_jointBit);
    initializeBounce();
    // The outlines go on the layer that holds the sprites, hidden until F4 is pressed.
    if (auto* render = m_world->getSystemManager()->getSystem<RenderSystem>())
        if (render->getLayer())
            attachDebugDraw(render->getLayer());
}

void CollidDetectionSystem::initializeBounce() {
    const eng::Size win = GameScreen::size();
    const float W = win.width, H = win.height;
    struct Wall {
        float cx, cy, hx, hy;
    };
    // Centres and half-extents in points; the inner faces sit at y = H + 3, y = -3, x = 1, x = W - 1.
    const Wall walls[4] = {{-100.f, H + 103.f, W + 200.f, 100.f},
                           {-99.f, -100.f, 100.f, H + 200.f},
                           {W + 99.f, -100.f, 100.f, H + 200.f},
                           {-100.f, -103.f, W + 200.f, 100.f}};
    for (int i = 0; i < 4; ++i) {
        b2BodyDef def;
        def.type = b2_kinematicBody;
        def.position.Set(walls[i].cx * k, walls[i].cy * k);
        // The address of the wall's angle stands where other bodies keep their entity. Its index
        // ties walls[i] to m_wallAngles[i], so the two arrays must keep the same order.
        def.userData.pointer = reinterpret_cast<uintptr_t>(&m_wallAngles[i]);
        b2Body* body = m_world2d->CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(walls[i].hx * k, walls[i].hy * k);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.filter.categoryBits = kWall;
        fixture.filter.maskBits = kBullet;
        fixture.isSensor = false;
        body->CreateFixture(&fixture);
    }
}

void CollidDetectionSystem::processEntities(artemis::ImmutableBag<artemis::Entity*>& entities) {
    // Stepping comes before the visit to the entities, so a body created in this pass first takes
    // part in the next frame's step.
    tick(m_world->getDelta());
    InlineProcessingSystem::processEntities(entities);
}

void CollidDetectionSystem::processEntity(artemis::Entity& e) {
    PositionComponent* p = m_positionMapper.get(e);
    // A body is made once per component. The position written below is therefore only the starting
    // one; from then on tick moves the body.
    CollidableComponent* c = m_collidableMapper.get(e);
    if (!p || !c || c->body || !c->bodyDef)
        return;
    c->bodyDef->position.Set(p->x * k, p->y * k);
    c->body = m_world2d->CreateBody(c->bodyDef);
    if (c->shapeName.empty()) {
        if (c->fixtureDef)
            c->body->CreateFixture(c->fixtureDef);
    } else {
        GB2ShapeCache* cache = GB2ShapeCache::sharedGB2ShapeCache();
        cache->addFixturesToBody(c->body, c->shapeName);
        if (RenderComponent* r = m_renderMapper.get(e)) {
            // The sprite takes over the shape's anchor point so that the picture and the collision
            // outline stay on the same spot.
            const b2Vec2 anchor = cache->anchorPointForShape(c->shapeName);
            r->sprite->setAnchorPoint(eng::Vec2(anchor.x, anchor.y));
        }
    }
    // Fish fixtures are masked for bullets and nets only, which would keep explosions, the screen
    // bomb and the laser (categories 16 and 18) from ever touching a fish: let those through too.
    for (b2Fixture* f = c->body->GetFixtureList(); f; f = f->GetNext()) {
        // The filter is changed in a copy and set back, because SetFilterData also makes Box2D
        // judge the fixture's existing contacts again.
        b2Filter filter = f->GetFilterData();
        if (filter.categoryBits == kFish && !(filter.maskBits & kExplosion)) {
            filter.maskBits |= kExplosion;
            f->SetFilterData(filter);
        }
    }
}

// BeginContact is called from inside Step, while the world is locked against creating and
// destroying bodies. It only notes the bullets that hit, and their nets are opened at the end,
// once the step and the walk over the bodies are done.
void CollidDetectionSystem::tick(float dt) {
    m_hitBullets.clear();
    m_world2d->SetContactListener(this);
    {
        eng::FramePhaseTimer physics(eng::FramePhase::Physics);
        m_world2d->Step(dt, 8, 1);
    }
    // Destroying a body also ends its contacts and would call a listener outside the step, so none
    // stays set between ticks.
    m_world2d->SetContactListener(nullptr);

    for (b2Body* body = m_world2d->GetBodyList(); body; body = body->GetNext()) {
        if (isWall(body))
            continue;
        auto* e = reinterpret_cast<artemis::Entity*>(body->GetUserData().pointer);
        if (!e)
            continue;
        // BeginContact reads value1 of a group 10010 entity as time left: 0.05 with steps of 0.02
        // is below zero after three ticks, and the next fish contact then removes the entity.
        if (DataComponent* d = m_dataMapper.get(*e))
            d->value1 -= dt;
        PositionComponent* p = m_positionMapper.get(*e);
        VelocityComponent* v = m_velocityMapper.get(*e);
        if (p && v) {
            // The components lead and the body follows. An angle of 90 leaves the shape unturned,
            // while 180 turns it by 90 degrees, about 1.57 radians.
            body->SetTransform(b2Vec2(p->x * k, p->y * k), (v->angle - 90.f) * FishMath::kPi / 180.f);
            // Box2D never sees these bodies move (they have no velocity), so it would put them to sleep
            // after half a second, and two sleeping bodies never touch: a bullet fired at a fish far
            // away would pass through it. A teleported body is a moving body: keep it awake.
            body->SetAwake(true);
        } else {
            eng::logDebug("round", "posi or vel missing");
        }
    }

    // Keyed by unique id, so a bullet that touched several fish in one step still opens a single
    // net.
    for (auto& hit : m_hitBullets) {
        DataComponent* d = m_dataMapper.get(*hit.second);
        PositionComponent* p = m_positionMapper.get(*hit.second);
        if (!d || !p)
            continue;
        drawNet(d->serial, static_cast<int>(d->type), p->x, p->y);
    }
}

bool CollidDetectionSystem::isWall(b2Body* body) const {
    const auto p = body->GetUserData().pointer;
    // The four angles lie side by side in one array, so an address between the first and the last
    // marks a wall. A null pointer falls outside, which is why callers test for a missing entity
    // separately.
    return p >= reinterpret_cast<uintptr_t>(&m_wallAngles[0]) &&
           p <= reinterpret_cast<uintptr_t>(&m_wallAngles[3]);
}

artemis::Entity* CollidDetectionSystem::entityOf(b2Fixture* fixture) const {
    return reinterpret_cast<artemis::Entity*>(fixture->GetBody()->GetUserData().pointer);
}

void CollidDetectionSystem::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    uint16 ca = fa->GetFilterData().categoryBits;
    uint16 cb = fb->GetFilterData().categoryBits;
    // Each rule is written for one order of the pair; swap so the lower category comes first.
    if (ca > cb) {
        std::swap(fa, fb);
        std::swap(ca, cb);
    }

    // Walls are told by their body, not only by category: a shape file that puts a fish fixture in
    // category 1 must not make its entity pointer be read as a wall angle.
    const bool wallA = isWall(fa->GetBody()), wallB = isWall(fb->GetBody());
    if (wallA || wallB) {
        if (wallA == wallB || ca != kWall || cb != kBullet)
            return;
        const float wall = *reinterpret_cast<float*>(fa->GetBody()->GetUserData().pointer);
        artemis::Entity* bullet = entityOf(fb);
        // The speed is kept and only the angle changes. The body is not touched here; tick turns
        // it from the component after the step.
        if (VelocityComponent* v = bullet ? m_velocityMapper.get(*bullet) : nullptr)
            v->resetVelocityComponent(v->speed, FishMath::bounceAngle(wall, v->angle));
        return;
    }

    artemis::Entity* a = entityOf(fa);
    artemis::Entity* b = entityOf(fb);
    if (!a || !b)
        return;
    artemis::GroupManager* groups = m_world->getGroupManager();

    if (ca == kFish && cb == kBullet) {
        const int ga = std::atoi(groups->getGroupOf(*a).c_str());
        const int gb = std::atoi(groups->getGroupOf(*b).c_str());
        auto hit = [this](artemis::Entity* bullet) {
            bullet->remove();
            m_hitBullets[bullet->getUniqueId()] = bullet;
        };
        // Either group is enough to find the bullet. For a fish in group 1003 and a bullet in
        // group 10002 both tests choose b, and the second one writes the same map entry again.
        if (isFishKind(ga))
            hit(b);
        else if (isBulletKind(ga))
            hit(a);
        if (isFishKind(gb))
            hit(a);
        else if (isBulletKind(gb))
            hit(b);
        return;
    }
    if (ca != kFish)
        return;

    // The categories say what kind of meeting this is, but not which entity is the weapon. Each
    // side is tried in turn, and the group name picks the weapon; the fish's side matches no
    // branch.
    artemis::Entity* pair[2] = {a, b};
    for (int side = 0; side < 2; ++side) {
        artemis::Entity* self = pair[side];
        artemis::Entity* other = pair[1 - side];
        const std::string group = groups->getGroupOf(*self);
        DataComponent* d = m_dataMapper.get(*self);
        if (!d)
            continue;
        if (cb == kNet && group == "net") {
            // Touches are counted only when the fish is new to this owner's list, so a second net
            // on a fish still listed adds nothing to the statistics.
            if (addToFishList(d->serial, static_cast<int>(d->type), other))
                RoundStats::get().netTouched(static_cast<int>(d->type),
                                             std::atoi(groups->getGroupOf(*other).c_str()));
            self->remove();
        } else if (cb == kExplosion && group == "explosion") {
            addToBombList(d->serial, static_cast<int>(d->type), other, d->value1, d->value2);
            self->remove();
        } else if (cb == kBomb && group == "10010") {
            // The fish's mode becomes a kill mode of CatchRules.h: a weapon in mode 1 leaves 2
            // (laser), any other leaves 1 (bomb). It is set on each contact, even when the fish is
            // already listed.
            if (DataComponent* fishData = m_dataMapper.get(*other))
                fishData->mode = d->mode == 1 ? 2 : 1;
            addToFishList(d->serial, static_cast<int>(d->type), other);
            if (d->value1 < 0.f)
                self->remove();
        }
    }
}

void CollidDetectionSystem::EndContact(b2Contact*) {}

void CollidDetectionSystem::drawNet(long long owner, int batteryId, float x, float y) {
    // One opened net is counted per bullet that hit, whether or not the net goes on to touch a
    // fish.
    RoundStats::get().netOpened(batteryId);
    EntityFactory::getInstance()->createNet(owner, batteryId, x, y);
    EntityFactory::getInstance()->createDyingNet(owner, batteryId, x, y);
}

bool CollidDetectionSystem::addToFishList(long long owner, int type, artemis::Entity* fish) {
    if (!m_netHits)
        return false;
    // The owner's entry is created on first use and its type is overwritten by the latest weapon,
    // while the fish accumulate. The result is true only for a fish not yet listed, and false when
    // there is no list to fill.
    FishGameData::ConnonEntity& entry = (*m_netHits)[owner];
    entry.type = type;
    return entry.fish.insert_or_assign(fish->getUniqueId(), fish).second;
}

void CollidDetectionSystem::addToBombList(long long owner, int type, artemis::Entity* fish, float x,
                                          float y) {
    if (!m_bombHits)
        return;
    // As in addToFishList the fish add up, but type, x and y hold only the latest explosion of
    // this owner.
    FishGameData::BombEntity& entry = (*m_bombHits)[owner];
    entry.type = type;
    entry.x = x;
    entry.y = y;
    entry.fish[fish->getUniqueId()] = fish;
}

void CollidDetectionSystem::attachDebugDraw(eng::Node* layer) {
    if (!m_debugNode) {
        m_debugNode = PhysicsDebugNode::create(m_world2d, m_debugDraw);
        // The extra reference keeps the node alive while it has no parent, as during a move to
        // another layer.
        m_debugNode->retain();
        m_debugNode->setVisible(false);
    }
    // Calling again with the same layer changes nothing; with another one the node is moved there
    // and keeps its visibility.
    if (layer && m_debugNode->getParent() != layer) {
        m_debugNode->removeFromParentAndCleanup(false);
        layer->addChild(m_debugNode, layerorder::kCollisionShapesZ);
    }
}

bool CollidDetectionSystem::isDebugDrawShown() const { return m_debugNode && m_debugNode->isVisible(); }
