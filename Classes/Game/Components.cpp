#include "Game/Components.h"

#include "Game/FishMath.h"

#include <utility>

#include "engine/nodes/Sprite.h"
#include "engine/runtime/Action.h"

#include <box2d/box2d.h>
#include <cmath>

void VelocityComponent::resetVelocityComponent(float newSpeed, float newAngle) {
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
    sprite->release();
}

AnimateComponent::AnimateComponent(eng::ActionInterval* a, bool forever, bool removeDone)
    : repeatForever(forever), removeWhenDone(removeDone), action(a) {
    if (action)
        action->retain();
}

AnimateComponent::~AnimateComponent() {
    if (action)
        action->release();
}

CollidableComponent::~CollidableComponent() {
    if (body)
        body->GetWorld()->DestroyBody(body);
    delete bodyDef;
    for (b2FixtureDef* f : fixtureDefs)
        delete f;
    for (b2Shape* s : shapes)
        delete s;
}

FishPathComponent::FishPathComponent(const FishPath* p, int target)
    : path(new FishPath(p ? *p : FishPath())), targetIndex(target) {}

FishPathComponent::FishPathComponent(FishPath&& p, int target)
    : path(new FishPath(std::move(p))), targetIndex(target) {}

FishPathComponent::~FishPathComponent() { delete path; }
