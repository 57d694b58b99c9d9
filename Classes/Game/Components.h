#pragma once
// The components every moving or colliding thing on the game screen is built from.
#include "Game/Fish.h"
#include "Game/FishTime.h"

#include "artemis/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class Sprite;
class Action;
class ActionInterval;
} // namespace eng

class PositionComponent : public artemis::Component {
public:
    PositionComponent() = default;
    PositionComponent(float ax, float ay) : x(ax), y(ay) {}
    float x = 0.f;
    float y = 0.f;
};

class VelocityComponent : public artemis::Component {
public:
    VelocityComponent() = default;
    VelocityComponent(float speed, float angle) { resetVelocityComponent(speed, angle); }
    /// Sets all four fields; the angle is in degrees counter-clockwise from +x.
    void resetVelocityComponent(float speed, float angle);

    float vx = 0.f;
    float vy = 0.f;
    float angle = 0.f;
    float speed = 0.f;
};

class RenderComponent : public artemis::Component {
public:
    /// A new empty sprite.
    RenderComponent();
    /// Retains `sprite`.
    explicit RenderComponent(eng::Sprite* sprite);
    /// Takes the sprite off the screen (or only stops its actions when it is not on it) and releases it.
    ~RenderComponent() override;

    eng::Sprite* sprite = nullptr;
};

class AnimateComponent : public artemis::Component {
public:
    /// Retains `action`. Exactly one of the two flags is expected to be set.
    AnimateComponent(eng::ActionInterval* action, bool repeatForever, bool removeWhenDone);
    /// The same with the action already wrapped as the animation system runs it (`run`, and
    /// `shadowRun` for a shadow), all retained: kept actions played again by a later entity.
    AnimateComponent(eng::ActionInterval* action, eng::Action* run, eng::Action* shadowRun,
                     bool repeatForever, bool removeWhenDone);
    ~AnimateComponent() override;
    AnimateComponent(const AnimateComponent&) = delete;
    AnimateComponent& operator=(const AnimateComponent&) = delete;

    bool repeatForever = false;
    bool removeWhenDone = false;
    eng::ActionInterval* action = nullptr;
    eng::Action* run = nullptr;       ///< null: the animation system wraps `action` itself
    eng::Action* shadowRun = nullptr; ///< null: a shadow plays a copy of the run
    /// Set when the animation system ran the action, so it is never started twice even before the
    /// action manager has stepped it (and given it a target).
    bool started = false;
};

/// Fixture categories, shared by the factory that builds the bodies and the collision system that
/// sorts their contacts. The screen bomb and the laser use kBomb.
namespace CollisionCategory {
constexpr uint16_t kWall = 1, kFish = 2, kBullet = 4, kNet = 8, kExplosion = 16, kBomb = 18;
} // namespace CollisionCategory

// Box2D's types by name only: this header reaches most of the game, and its users of the physics
// include box2d themselves.
class b2Body;
class b2Shape;
struct b2BodyDef;
struct b2FixtureDef;
struct CollidableParts;

class CollidableComponent : public artemis::Component {
public:
    CollidableComponent() = default;
    CollidableComponent(const CollidableComponent&) = delete;
    CollidableComponent& operator=(const CollidableComponent&) = delete;
    /// Destroys the body in its world, then the definitions and the shape it owns.
    ~CollidableComponent() override;

    /// The body's definition, its one fixture and that fixture's shapes, made on first use and kept
    /// together (bodyDef points into them once made).
    CollidableParts& parts();

    b2BodyDef* bodyDef = nullptr;
    b2FixtureDef* fixtureDef = nullptr; ///< the one fixture, unless shapeName names the shape cache's
    std::string shapeName;              ///< when set, the body's fixtures come from the shape cache instead
    b2Body* body = nullptr;             ///< created by the collision system on the entity's first frame there

private:
    CollidableParts* m_parts = nullptr;
};

class DataComponent : public artemis::Component {
public:
    int64_t serial = 0;
    int64_t type = 0;
    int64_t mode = 0;
    float value1 = 0.f;
    float value2 = 0.f;
};

class BoundaryCheckComponent : public artemis::Component {
public:
    explicit BoundaryCheckComponent(int32_t c = 0) : count(c) {}
    int32_t count = 0; ///< frames the entity may still spend off screen
};

class FishPathComponent : public artemis::Component {
public:
    /// An empty path, filled in place by its maker.
    explicit FishPathComponent(int targetIndex);
    FishPathComponent(const FishPath& path, int targetIndex);
    ~FishPathComponent() override;
    FishPathComponent(const FishPathComponent&) = delete;
    FishPathComponent& operator=(const FishPathComponent&) = delete;

    FishPath* path = nullptr; ///< owned; a block of its own, as components stay small
    int32_t targetIndex = 0;
    FishTime::Timer curveTimer;
    bool inCurve = false;
    float curveDuration = 0.f;
    float curveSpeed = 0.f;
};
