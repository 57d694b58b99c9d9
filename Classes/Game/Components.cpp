/*
 * Ties sprites, actions, paths and physics bodies to the lifetime of the components that hold
 * them. Sprites and actions are shared by reference count, each retain matched by a release in the
 * destructor, while paths, bodies and definition blocks have one owner and are destroyed outright.
 * Null sprites and actions passed in are accepted and skipped.
 */
#include "Game/Components.h"

#include "Game/CollidableParts.h"
#include "Game/FishMath.h"

#include "engine/nodes/Sprite.h"
#include "engine/runtime/Action.h"

#include <box2d/box2d.h>
#include <cmath>

void VelocityComponent::resetVelocityComponent(float newSpeed, float newAngle) {
    // Speed 10 at 90 degrees gives vx near 0 and vy 10.
    const float rad = newAngle * FishMath::kPi / 180.f;
    vx = std::cos(rad) * newSpeed;
    vy = std::sin(rad) * newSpeed;
    angle = newAngle;
    speed = newSpeed;
}

RenderComponent::RenderComponent() : sprite(eng::Sprite::create()) { sprite->retain(); }

RenderComponent::RenderComponent(eng::Sprite* s) : sprite(s) {
    if (sprite)
        sprite->retain();
}

RenderComponent::~RenderComponent() {
    if (!sprite)
        return;
    if (sprite->getParent())
        sprite->removeFromParentAndCleanup(true);
    else
        sprite->cleanup();
    // Released last, since detaching drops the parent's reference and this one keeps the sprite
    // alive until then.
    sprite->release();
}

AnimateComponent::AnimateComponent(eng::ActionInterval* a, bool forever, bool removeDone)
    : repeatForever(forever), removeWhenDone(removeDone), action(a) {
    if (action)
        action->retain();
}

AnimateComponent::AnimateComponent(eng::ActionInterval* a, eng::Action* r, eng::Action* shadow, bool forever,
                                   bool removeDone)
    : AnimateComponent(a, forever, removeDone) {
    run = r;
    shadowRun = shadow;
    if (run)
        run->retain();
    if (shadowRun)
        shadowRun->retain();
}

AnimateComponent::~AnimateComponent() {
    if (action)
        action->release();
    if (run)
        run->release();
    if (shadowRun)
        shadowRun->release();
}

FishPathComponent::FishPathComponent(int target) : path(new FishPath()), targetIndex(target) {}

FishPathComponent::FishPathComponent(const FishPath& p, int target)
    : path(new FishPath(p)), targetIndex(target) {}

FishPathComponent::~FishPathComponent() { delete path; }

CollidableComponent::~CollidableComponent() {
    // Box2D forbids destroying bodies during a world step, so the component must not die inside a
    // contact callback.
    if (body)
        body->GetWorld()->DestroyBody(body);
    delete m_parts;
}

CollidableParts& CollidableComponent::parts() {
    if (!m_parts) {
        m_parts = new CollidableParts();
        // Only bodyDef is set here; fixtureDef stays as it was for the caller to point.
        bodyDef = &m_parts->body;
    }
    return *m_parts;
}
