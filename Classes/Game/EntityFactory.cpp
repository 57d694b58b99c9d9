/*
 * Builds the entities of a round out of components: motion and a sprite, plus, where needed, a
 * Box2D body and fixture, an animation and a data record. init() binds a world and empties the
 * caches, so it has to run before the first create call. A create method then makes an entity in
 * that world, fills it and calls refresh() last. Shots share launch(), and collision setup goes
 * through bodyFor() and fixtureFor(). Looping and timed actions mostly come from m_runs, and the
 * animations behind them stay retained in three maps until the next init() or the factory's end.
 */
#include "Game/EntityFactory.h"

#include "Game/AnimateSystem.h"
#include "Game/CollidableParts.h"
#include "Game/Components.h"
#include "Game/FishGameData.h"
#include "Game/FishMath.h"
#include "Game/GameScreen.h"
#include "Game/KeptAnimations.h"
#include "Game/PolygonCheck.h"
#include "player/CommonGlobal.h"

#include "artemis/Entity.h"
#include "artemis/GroupManager.h"
#include "artemis/World.h"

#include "engine/base/Log.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/ActionComposite.h"
#include "engine/runtime/ActionInterval.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

using artemis::Entity;

namespace {

// Made by the first getInstance(). closeInstance() resets it to null, so a later getInstance()
// makes a fresh factory, which needs init() again before it can create anything.
EntityFactory* s_factory = nullptr;

constexpr float kMetres = FishMath::kMetresPerPoint;
using namespace CollisionCategory;

// A sprite for a frame of the loaded sheets; an empty sprite (and one log line from the cache)
// when the art is missing, so a broken sheet never takes the round down.
eng::Sprite* spriteForFrame(const std::string& frameName) {
    if (eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName))
        return eng::Sprite::createWithSpriteFrame(frame);
    return eng::Sprite::create();
}

// Frame names are put together in one kept string: most are longer than a string holds in itself,
// and would cost an allocation per sprite.
const std::string& frameName(const char* prefix, const char* suffix = "") {
    // The returned reference points at this one static string and the next call overwrites it, so
    // the result has to be used up before frameName() is called again.
    static std::string name;
    name.assign(prefix);
    name.append(suffix);
    return name;
}

// Frames that exist among `names`, played once at `delay` per frame; null when none exists.
eng::Animate* animationOf(const std::vector<std::string>& names, float delay, unsigned loops = 1) {
    std::vector<eng::SpriteFrame*> frames;
    frames.reserve(names.size());
    auto* cache = eng::SpriteFrameCache::getInstance();
    for (const std::string& n : names)
        if (eng::SpriteFrame* f = cache->getSpriteFrameByName(n))
            frames.push_back(f);
    // Missing frames were skipped above, so a sheet with gaps just plays shorter. The delay test
    // is written as a negated comparison because that also catches NaN; isfinite() then rules out
    // infinity.
    if (frames.empty() || !(delay > 0.f) || !std::isfinite(delay))
        return nullptr;
    return eng::Animate::create(eng::Animation::createWithSpriteFrames(frames, delay, loops));
}

// The angle is in degrees and is turned into radians here. From origin (100, 0) with angle 90 and
// distance 103 the result is (100, 103).
eng::Vec2 along(float originX, float originY, float angle, float distance) {
    const float rad = angle * FishMath::kPi / 180.f;
    return {originX + distance * std::cos(rad), originY + distance * std::sin(rad)};
}

// "<prefix>NN.png" for NN = first..last, two digits: how every animated sheet numbers its frames.
std::vector<std::string> numberedFrames(const std::string& prefix, int first, int last) {
    // The prefix is kept as given: "laser" with 1 to 3 gives laser01.png, laser02.png and
    // laser03.png. When last is below first the list comes back empty.
    std::vector<std::string> names;
    char buf[16];
    for (int i = first; i <= last; ++i) {
        std::snprintf(buf, sizeof buf, "%02d.png", i);
        names.push_back(prefix + buf);
    }
    return names;
}

// Sheet numbers are padded to four digits and frames count from 1, so animation 7 with a count of
// 2 gives fish_0007_01.png and fish_0007_02.png.
std::vector<std::string> fishFrameNames(int animation, int count) {
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "fish_%04d_", animation);
    return numberedFrames(prefix, 1, count);
}

// The fields mean different things per entity. A fish stores its serial and kind, bullets and nets
// store the owner and battery id, and an explosion stores the owner, the fish's serial as type and
// its kind as mode. Code that reads them has to know which entity it holds.
void addData(Entity& e, int64_t serial, int64_t type, int64_t mode = 0, float value1 = 0.f,
             float value2 = 0.f) {
    auto* d = new DataComponent();
    d->serial = serial;
    d->type = type;
    d->mode = mode;
    d->value1 = value1;
    d->value2 = value2;
    e.addComponent(d);
}

// A shot leaving the cannon muzzle (103 points out from `origin`) towards the target, with its sprite.
Entity& launch(artemis::World& world, const std::string& group, float speed, const std::string& frame,
               float targetX, float targetY, float originX, float originY, eng::Sprite*& sprite) {
    // One angle serves both the velocity and the muzzle offset, so the shot starts on the line it
    // will fly along. The sprite goes back through the reference parameter because callers size
    // their collision shape from it. The caller still has to add the collidable and the data and
    // call refresh().
    const float angle = FishMath::direction(originX, originY, targetX, targetY);
    const eng::Vec2 start = along(originX, originY, angle, 103.f);
    Entity& e = world.createEntity();
    e.setGroup(group);
    e.addComponent(new VelocityComponent(speed, angle));
    e.addComponent(new PositionComponent(start.x, start.y));
    sprite = spriteForFrame(frame);
    sprite->setUserData(&e);
    e.addComponent(new RenderComponent(sprite));
    return e;
}

// The entity's one fixture, on a shape held in its collidable's parts.
b2FixtureDef* fixtureFor(CollidableComponent* c, b2Shape* shape, uint16 category, uint16 mask, bool sensor) {
    // The definition and the shape both live in the component's parts, so the pointers stored here
    // stay valid as long as the component does. Box2D's default filter lets two fixtures touch
    // only when each mask contains the other's category: a bullet lists kFish and a fish lists
    // kBullet, and changing one side alone would stop the hits.
    b2FixtureDef* f = &c->parts().fixture;
    f->shape = shape;
    f->filter.categoryBits = category;
    f->filter.maskBits = mask;
    f->isSensor = sensor;
    c->fixtureDef = f;
    return f;
}

// The bullet flag asks Box2D for continuous collision against other moving bodies, so a fast shot
// does not jump over a fish between two steps. The user data holds the entity's address, which
// leads from a body in a contact back to its entity.
void bodyFor(CollidableComponent* c, Entity& e, bool bullet, bool allowSleep = true) {
    b2BodyDef* def = &c->parts().body;
    def->type = b2_dynamicBody;
    def->bullet = bullet;
    def->allowSleep = allowSleep;
    def->userData.pointer = reinterpret_cast<uintptr_t>(&e);
}

// Art sizes feed these polygons; a frame too small to make a real polygon gets a tiny box instead
// of tripping Box2D's hull assertion.
b2PolygonShape* polygonOrTinyBox(CollidableComponent* c, const b2Vec2* pts, int count, const char* what) {
    b2PolygonShape* shape = &c->parts().polygon;
    if (isUsablePolygon(pts, count)) {
        shape->Set(pts, count);
    } else {
        eng::logWarning("round", "%s: sprite too small for its collision polygon, using a small box", what);
        shape->SetAsBox(0.1f, 0.1f);
    }
    return shape;
}

// The values go into RunKey::kind and keep the sets of different entities apart even where their
// ids are equal, such as bullet 3 and fish sheet 3. They start at 1, so a default RunKey with kind
// 0 matches none of them.
enum RunKind { kSwim = 1, kFlight, kDelayThenRemove, kDyingNet, kDyingFish };

// The entity's animation from the kept sets of its key: `inner()` makes one when none is free,
// wrapped as the animation system would wrap it (and copied for a fish's shadow). Null when
// `inner()` makes nothing.
template <class Inner>
AnimateComponent* keptAnimate(KeptActions<EntityFactory::RunKey>& runs, RunKind kind, int id, float scale,
                              bool repeatForever, bool shadow, Inner&& inner) {
    // The maker runs only when the key has no free set, so whatever inner() builds has to be fully
    // determined by kind, id and scale. A value that is left out of the key would come back wrong
    // from an earlier entity's set. The scale is compared by its bits, which makes the match
    // exact.
    const KeptRun set = runs.take(EntityFactory::RunKey{kind, id, keptKeyBits(scale)}, [&] {
        KeptRun made;
        made.inner = inner();
        if (made.inner)
            made.run = AnimateSystem::wrap(made.inner, repeatForever, !repeatForever);
        if (made.run && shadow)
            made.shadow = made.run->clone();
        return made;
    });
    if (!set.inner)
        return nullptr;
    // The two flags are opposites: a repeating animation does not remove its entity, while a
    // one-shot animation does so when it ends.
    return new AnimateComponent(set.inner, set.run, set.shadow, repeatForever, !repeatForever);
}

void addAnimate(Entity& e, AnimateComponent* anim) {
    if (anim)
        e.addComponent(anim);
}

} // namespace

EntityFactory* EntityFactory::getInstance() {
    if (!s_factory)
        s_factory = new EntityFactory();
    return s_factory;
}

EntityFactory::~EntityFactory() {
    m_runs.clear();
    releaseFishAnimations();
}

// A null entry records a sheet without frames, so only non-null ones are released. Clearing the
// maps afterwards means a released animation cannot be found again and a missing sheet is looked
// up anew.
void EntityFactory::releaseFishAnimations() {
    for (auto& kv : m_fishAnimations)
        if (kv.second)
            kv.second->release();
    m_fishAnimations.clear();
    for (auto& kv : m_bulletAnimations)
        if (kv.second)
            kv.second->release();
    m_bulletAnimations.clear();
    for (auto& kv : m_dyingAnimations)
        if (kv.second)
            kv.second->release();
    m_dyingAnimations.clear();
}

// Half the swim time per frame: 10 frames over 2 seconds swim at 0.2 seconds a frame and wriggle
// at 0.1. The division needs frames above zero, which createDyingFish() checks before calling.
eng::Animation* EntityFactory::dyingAnimation(int animation, int frames, float seconds) {
    return keptAnimation(
        m_dyingAnimations, animation, [&] { return fishFrameNames(animation, frames); },
        seconds / static_cast<float>(frames) * 0.5f);
}

eng::Animation* EntityFactory::bulletAnimation(const std::string& reslId) {
    return keptAnimation(
        m_bulletAnimations, reslId, [&] { return numberedFrames(reslId + "_01_", 1, 4); }, 0.1f);
}

eng::Animation* EntityFactory::fishAnimation(int animation, int frames, float seconds) {
    return keptAnimation(
        m_fishAnimations, animation, [&] { return fishFrameNames(animation, frames); },
        seconds / static_cast<float>(frames));
}

// Deleting null does nothing, so calling this twice in a row is harmless. Pointers obtained
// earlier from getInstance() are dangling afterwards.
void EntityFactory::closeInstance() {
    delete s_factory;
    s_factory = nullptr;
}

// The world must not be null, as its managers are fetched at once. Kinds and the refusal count
// start over with it, so the fish limit is measured against the new world only.
bool EntityFactory::init(artemis::World* world, int value) {
    m_world = world;
    m_entityManager = world->getEntityManager();
    m_groupManager = world->getGroupManager();
    m_tagManager = world->getTagManager();
    m_value = value;
    m_fishKinds.clear();
    m_fishRefused = 0;
    m_runs.clear();
    releaseFishAnimations(); // a new round may come with other sheets
    return true;
}

// Adds up the groups of the kinds seen since init(), whose names are the kind numbers as text;
// createFish() must use the same naming for its fish to be counted. Before init() there is no
// group manager and the answer is 0.
int EntityFactory::liveFishCount() const {
    if (!m_groupManager)
        return 0;
    int live = 0;
    for (int kind : m_fishKinds)
        live += m_groupManager->getEntities(std::to_string(kind))->getCount();
    return live;
}

int EntityFactory::getFirstTargetIndex(const Fish&, long long) const { return 1; }

// The index is that of the route point the fish heads for, so it starts at the one before: index 1
// starts at point 0. With fewer than two points no index is valid and the start falls back to (0,
// 0).
eng::Vec2 EntityFactory::getStartPoint(const Fish& fish, int index) const {
    if (index > 0 && index < static_cast<int>(fish.routes.size()))
        return {fish.routes[index - 1].x, fish.routes[index - 1].y};
    return {0.f, 0.f};
}

float EntityFactory::getStartAngle(const Fish& fish, int index) const {
    if (!(index > 0 && index < static_cast<int>(fish.routes.size())))
        return 0.f;
    const Route& a = fish.routes[index - 1];
    const Route& b = fish.routes[index];
    return FishMath::direction(a.x, a.y, b.x, b.y);
}

// Route times are in milliseconds, hence the factor 1000. A leg of 300 points with 1500 ms left
// gives 300 / 1500 * 1000 = 200 points per second. The whole leg is divided by the time still
// left, so a fish created late swims faster.
float EntityFactory::getSpeed(const Fish& fish, long long now, int index) const {
    if (index > 0 && index < static_cast<int>(fish.routes.size())) {
        const Route& to = fish.routes[index];
        const Route& from = fish.routes[index - 1];
        const long long remaining = to.time - now;
        // Guards the division: a target time that is already reached or past would give an
        // infinite or negative speed, so the fixed 100 is used instead.
        if (remaining > 0)
            return FishMath::twoPointLength(to.x, to.y, from.x, from.y) / static_cast<float>(remaining) *
                   1000.f;
    }
    return 100.f;
}

void EntityFactory::fillPath(const Fish& fish, FishPath& path) const {
    path.clear();
    for (const Route& r : fish.routes)
        path.push_back(PathPoint{r.x, r.y, r.time});
}

// The limit is tested before anything is made, so a refusal leaves no half-built entity behind;
// callers have to expect null. The refusal counter is raised after the test, so the first, 1001st
// and 2001st refusals are logged.
Entity* EntityFactory::createFish(const Fish& fish) {
    if (liveFishCount() >= kMaxLiveFish) {
        // Logged on the first refusal and then every thousandth, so a flood does not flood the log too.
        if (m_fishRefused++ % 1000 == 0)
            eng::logWarning("round",
                            "the sea is full (%d live fish): fish %d not created (%ld refused so far)",
                            kMaxLiveFish, fish.kind, m_fishRefused);
        return nullptr;
    }
    // Recorded before the fish joins its group, since liveFishCount() only looks at the kinds
    // listed here.
    m_fishKinds.insert(fish.kind);
    FishGameData* data = FishGameData::getInstance();
    Entity& e = m_world->createEntity();
    e.setGroup(std::to_string(fish.kind));
    e.setTag(std::to_string(fish.serial));

    const int animation = data ? data->cfish(fish.kind).reslId : 0;
    char frame[100];
    std::snprintf(frame, sizeof frame, "fish_%04d_01.png", animation);
    eng::Sprite* sprite = spriteForFrame(frameName(frame));
    const eng::Size size = sprite->getContentSize();

    // The shadow is the same frame in black at low opacity, drawn behind its parent by the order
    // -1. As a child it moves with the fish, and its position is relative to the parent: for a 100
    // by 60 sprite it sits at (20, 15), which is 30 left of and 15 below the centre. The tag marks
    // it for the animation system.
    eng::Sprite* shadow = spriteForFrame(frameName(frame));
    shadow->setColor(eng::Color3B(0, 0, 0));
    shadow->setOpacity(50);
    shadow->setPosition(size.width / 2 - 30, size.height / 2 - 15);
    sprite->addChild(shadow, -1, AnimateSystem::kShadowTag);

    e.addComponent(new RenderComponent(sprite));
    sprite->setUserData(&e);

    const long long now = CommonGlobal::getInstance()->getServerTime();
    const int target = getFirstTargetIndex(fish, now);
    const eng::Vec2 start = getStartPoint(fish, target);
    e.addComponent(new VelocityComponent(getSpeed(fish, now, target), getStartAngle(fish, target)));
    e.addComponent(new PositionComponent(start.x, start.y));

    addData(e, fish.serial, fish.kind);

    auto* route = new FishPathComponent(target);
    fillPath(fish, *route->path);
    e.addComponent(route);

    auto* collidable = new CollidableComponent();
    bodyFor(collidable, e, false);
    b2PolygonShape* box = &collidable->parts().polygon;
    // SetAsBox() takes half extents in metres. The lower bound of 0.05 keeps the box from
    // collapsing when the sprite is tiny or has no size.
    box->SetAsBox(std::max(size.width * kMetres * 0.5f, 0.05f),
                  std::max(size.height * kMetres * 0.5f, 0.05f));
    fixtureFor(collidable, box, kFish, kBullet | kNet, false);
    std::snprintf(frame, sizeof frame, "fish_%04d_01", animation);
    collidable->shapeName = frame;
    e.addComponent(collidable);

    if (data) {
        const std::pair<int, float> frames = data->m_animateFrameConfig[animation];
        // The pair is the frame count and the seconds for one pass. A count of zero would divide
        // by zero in fishAnimation(), so such a fish simply gets no animation.
        if (frames.first > 0) {
            if (eng::Animation* swim = fishAnimation(animation, frames.first, frames.second))
                addAnimate(e, keptAnimate(m_runs, kSwim, animation, 0.f, true, true,
                                          [&] { return eng::Animate::create(swim); }));
        }
    }

    const eng::Size win = GameScreen::size();
    // The window is widened by one fish size on each side. With a window 1280 wide and a fish 200
    // wide, a start x from -200 to 1480 still counts as inside.
    const bool inside = start.x >= -size.width && start.x <= win.width + size.width &&
                        start.y >= -size.height && start.y <= win.height + size.height;
    e.addComponent(new BoundaryCheckComponent(inside ? 1 : 2));
    e.refresh();
    return &e;
}

Entity* EntityFactory::createBullet(long long owner, int batteryId, float targetX, float targetY,
                                    float originX, float originY) {
    FishGameData* data = FishGameData::getInstance();
    const int bulletId = data ? data->battery(batteryId).bulletId : 0;
    static const BulletModel kNoBullet;
    const BulletModel& model = data ? data->bullet(bulletId) : kNoBullet;

    eng::Sprite* sprite = nullptr;
    Entity& e =
        launch(*m_world, std::to_string(bulletId), model.speed, frameName(model.reslId.c_str(), "_01_01.png"),
               targetX, targetY, originX, originY, sprite);

    const eng::Size size = sprite->getContentSize();
    auto* collidable = new CollidableComponent();
    bodyFor(collidable, e, true);
    // The shape is a trapezoid with its long edge through the sprite's centre line. Ten points are
    // taken off the width first: a sprite 70 wide leaves 60, so the long edge runs from -30 to 30
    // points and the short one from -20 to 20, both converted to metres.
    const float halfWidth = (size.width - 10.f) * kMetres / 2.f;
    const float thirdWidth = (size.width - 10.f) * kMetres / 3.f;
    const float top = size.height * kMetres / 2.f - 0.34375f;
    const b2Vec2 pts[4] = {{-halfWidth, 0.f}, {halfWidth, 0.f}, {thirdWidth, top}, {-thirdWidth, top}};
    fixtureFor(collidable, polygonOrTinyBox(collidable, pts, 4, model.reslId.c_str()), kBullet, kWall | kFish,
               false);
    e.addComponent(collidable);

    if (eng::Animation* flight = bulletAnimation(model.reslId))
        addAnimate(e, keptAnimate(m_runs, kFlight, bulletId, 0.f, true, false,
                                  [&] { return eng::Animate::create(flight); }));

    addData(e, owner, batteryId);
    e.refresh();
    return &e;
}

// This is the part of a net that catches: an invisible, motionless circle that lasts a tenth of a
// second. The net the player sees is the separate entity from createDyingNet(), which has no
// collision.
Entity* EntityFactory::createNet(long long owner, int batteryId, float x, float y) {
    FishGameData* data = FishGameData::getInstance();
    const float rang = data ? data->bullet(data->battery(batteryId).bulletId).rang : 0.f;

    Entity& e = m_world->createEntity();
    e.setGroup("net");
    e.addComponent(new VelocityComponent(0.f, 90.f));
    e.addComponent(new PositionComponent(x, y));
    auto* render = new RenderComponent();
    render->sprite->setUserData(&e);
    e.addComponent(render);

    auto* collidable = new CollidableComponent();
    // Sleeping is switched off because a body that does not move would otherwise be put to rest by
    // Box2D. As a sensor, its fixture reports overlaps without pushing the fish.
    bodyFor(collidable, e, false, false);
    b2CircleShape* circle = &collidable->parts().circle;
    circle->m_radius = std::max(rang * kMetres, 0.01f);
    fixtureFor(collidable, circle, kNet, kFish, true);
    e.addComponent(collidable);

    // The 0.1 stands in the key's scale slot as the delay. createExplosion() passes the same kind,
    // id and value, so both draw on the same kept sets; changing the delay in one place needs a
    // matching change of its key.
    addAnimate(e, keptAnimate(m_runs, kDelayThenRemove, 0, 0.1f, false, false,
                              [] { return eng::DelayTime::create(0.1f); }));
    addData(e, owner, batteryId);
    e.refresh();
    return &e;
}

Entity* EntityFactory::createDyingNet(long long owner, int batteryId, float x, float y) {
    FishGameData* data = FishGameData::getInstance();
    static const BulletModel kNoBullet;
    const BulletModel& model = data ? data->bullet(data->battery(batteryId).bulletId) : kNoBullet;

    Entity& e = m_world->createEntity();
    e.setGroup("dyingnet");
    e.addComponent(new VelocityComponent(0.f, 0.f));
    e.addComponent(new PositionComponent(x, y));

    eng::Sprite* sprite = spriteForFrame(frameName(model.netId.c_str(), "_01.png"));
    const eng::Size size = sprite->getContentSize();
    // Scales the art so that its width equals the net's diameter: with rang 80 and a frame 200
    // wide, 2 * 80 / 200 = 0.8. A frame without width would divide by zero and keeps scale 1.
    const float s = size.width > 0.f ? 2.f * model.rang / size.width : 1.f;
    sprite->setScale(s);
    sprite->setUserData(&e);
    sprite->setBlendMode(eng::BlendMode::Additive);
    static const std::string kNetParticles =
        "particles/net_particle.plist"; // kept: longer than a string holds
    if (eng::ParticleSystem* particles = eng::ParticleSystem::create(kNetParticles)) {
        particles->setPosition(size.width / 2, size.height / 2);
        sprite->addChild(particles, 1000);
    }
    // The animation starts from whatever scale the sprite has, so half size is set here to make
    // the net spring open.
    sprite->setScale(s * 0.5f);
    e.addComponent(new RenderComponent(sprite));

    addAnimate(
        e, keptAnimate(m_runs, kDyingNet, batteryId, s, false, false, [s] {
            // For s = 0.8 the net grows from 0.4 to 0.8, dips to 0.72, swells to 0.84, holds for
            // 0.13 seconds and then shrinks to 0.08 while fading. The steps are absolute scales,
            // which is why s has to be part of the key.
            return eng::Sequence::create(
                {eng::ScaleTo::create(0.08f, s), eng::ScaleTo::create(0.09f, s * 0.9f),
                 eng::ScaleTo::create(0.1f, s * 1.05f), eng::DelayTime::create(0.13f),
                 eng::Spawn::create({eng::FadeOut::create(0.25f), eng::ScaleTo::create(0.2f, s * 0.1f)})});
        }));

    addData(e, owner, batteryId);
    e.refresh();
    return &e;
}

Entity* EntityFactory::createExplosion(long long owner, int fishSerial, int fishKind, float x, float y) {
    FishGameData* data = FishGameData::getInstance();
    const double share = data ? data->cfish(fishKind).explosion : 0.0;
    // Checked before createEntity(), so a kind that does not explode leaves nothing in the world.
    if (share <= 0.0)
        return nullptr;

    const eng::Size win = GameScreen::size();
    Entity& e = m_world->createEntity();
    e.setGroup("explosion");
    e.addComponent(new VelocityComponent(0.f, 90.f));
    eng::logDebug("round", "fishbomb_area %f", share);
    // The centre comes back as a fraction of the window width and is multiplied out below. The
    // blast is a band of full window height, so only x follows the fish and y is the middle of the
    // screen.
    const double centre = FishMath::explosionBandCentre(x, win.width, share);
    eng::logDebug("round", "explosion X percent :%f", centre);
    e.addComponent(new PositionComponent(static_cast<float>(centre * win.width), win.height * 0.5f));

    auto* render = new RenderComponent();
    render->sprite->setUserData(&e);
    e.addComponent(render);

    auto* collidable = new CollidableComponent();
    bodyFor(collidable, e, false, false);
    eng::logDebug("round", "explosion width: %f", win.width * share);
    // The share is a fraction of the window width: 0.5 of a 1280 wide window is a band of 640
    // points, hence 320 to either side before the conversion to metres.
    const float hx = static_cast<float>(win.width * share * kMetres * 0.5);
    const float hy = win.height * kMetres * 0.5f;
    const b2Vec2 pts[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    fixtureFor(collidable, polygonOrTinyBox(collidable, pts, 4, "explosion"), kExplosion, kFish, true);
    e.addComponent(collidable);

    addAnimate(e, keptAnimate(m_runs, kDelayThenRemove, 0, 0.1f, false, false,
                              [] { return eng::DelayTime::create(0.1f); }));
    // The last two values keep the point where the fish was, since the entity's own position is
    // the centre of the band.
    addData(e, owner, fishSerial, fishKind, x, y);
    e.refresh();
    return &e;
}

// Purely for show: it gets no group, tag, data or collidable, so it does not count towards
// kMaxLiveFish and cannot be hit. The anchor has to be the one the position refers to, or the
// picture would jump when it replaces the live fish.
Entity* EntityFactory::createDyingFish(int fishKind, float x, float y, float angle, const eng::Vec2& anchor) {
    FishGameData* data = FishGameData::getInstance();
    Entity& e = m_world->createEntity();
    e.addComponent(new VelocityComponent(0.f, angle));
    e.addComponent(new PositionComponent(x, y));

    const int animation = data ? data->cfish(fishKind).reslId : 0;
    char frame[100];
    std::snprintf(frame, sizeof frame, "fish_%04d_01.png", animation);
    eng::Sprite* sprite = spriteForFrame(frameName(frame));
    sprite->setUserData(&e);
    sprite->setAnchorPoint(anchor);
    e.addComponent(new RenderComponent(sprite));

    eng::Animation* wriggle = nullptr;
    if (data) {
        const std::pair<int, float> frames = data->m_animateFrameConfig[animation];
        if (frames.first > 0)
            wriggle = dyingAnimation(animation, frames.first, frames.second);
    }
    addAnimate(
        e, keptAnimate(m_runs, kDyingFish, animation, 0.f, false, false, [wriggle]() -> eng::ActionInterval* {
            // Fade and wriggle run side by side, and the fade takes 1.5 seconds however long the
            // five wriggles last.
            eng::FiniteTimeAction* fade = eng::FadeOut::create(1.5f);
            // Without frames the fish still fades and is removed at the end.
            if (!wriggle)
                return eng::Spawn::create(fade);
            return eng::Spawn::create({eng::Repeat::create(eng::Animate::create(wriggle), 5), fade});
        }));
    e.refresh();
    return &e;
}

Entity* EntityFactory::createScreenBoom(float targetX, float targetY, float originX, float originY) {
    const eng::Size win = GameScreen::size();
    eng::Sprite* sprite = nullptr;
    // Speed 0 keeps the bomb where launch() puts it, 103 points from the origin; the target only
    // sets the direction.
    Entity& e = launch(*m_world, "10010", 0.f, "00000.png", targetX, targetY, originX, originY, sprite);

    auto* collidable = new CollidableComponent();
    bodyFor(collidable, e, true);
    // The window size taken as metres: far larger than the screen, so it covers every fish.
    const float hw = win.width / 2, hh = win.height / 2;
    const b2Vec2 pts[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    fixtureFor(collidable, polygonOrTinyBox(collidable, pts, 4, "screen bomb"), kBomb, kFish, false);
    e.addComponent(collidable);

    // The frames are 00000.png to 00007.png, eight at 0.3 seconds, so one pass takes 2.4 seconds.
    // The flags make it repeat without removing the entity, so its end has to come from elsewhere.
    if (eng::Animate* anim = animationOf(numberedFrames("000", 0, 7), 0.3f))
        e.addComponent(new AnimateComponent(anim, true, false));

    addData(e, 0, 10, 0, 1.5f);
    e.refresh();
    return &e;
}

Entity* EntityFactory::createEnergyBullet(float targetX, float targetY, float originX, float originY) {
    const eng::Size win = GameScreen::size();
    eng::Sprite* sprite = nullptr;
    Entity& e = launch(*m_world, "10010", 150.f, "laser01.png", targetX, targetY, originX, originY, sprite);

    const float w = sprite->getContentSize().width;
    auto* collidable = new CollidableComponent();
    bodyFor(collidable, e, true);
    // The box is narrower than the sprite by ten points, but its upper edge is the window height
    // taken as metres, so it reaches far beyond the art.
    const float hx = (w - 10.f) * kMetres / 2.f;
    const float bottom = -w * kMetres / 2.f;
    const b2Vec2 pts[4] = {{-hx, bottom}, {hx, bottom}, {hx, win.height}, {-hx, win.height}};
    fixtureFor(collidable, polygonOrTinyBox(collidable, pts, 4, "laser"), kBomb, kFish, false);
    e.addComponent(collidable);

    if (eng::Animate* anim = animationOf(numberedFrames("laser", 1, 3), 1.0f))
        e.addComponent(new AnimateComponent(anim, true, false));

    // Group, serial and type equal those of the screen bomb; the mode, 1 here and 0 there, tells
    // the two apart.
    addData(e, 0, 10, 1, 5.0f);
    e.refresh();
    return &e;
}
