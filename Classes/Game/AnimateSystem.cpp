/*
 * Starts an entity's animation the first time the system meets it and puts its sprite on the
 * layer. processEntity takes the component's ready-made run action or has wrap build one from the
 * flags, and a shadow child gets an action of its own.
 */
#include "Game/AnimateSystem.h"

#include "artemis/Entity.h"

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/runtime/ActionComposite.h"
#include "engine/runtime/ActionInstant.h"
#include "engine/runtime/ActionInterval.h"

AnimateSystem::AnimateSystem(eng::Node* layer) : m_layer(layer) {
    addComponentType<RenderComponent>();
    addComponentType<AnimateComponent>();
}

AnimateSystem::~AnimateSystem() { eng::logDebug("round", "~AnimateSystem"); }

void AnimateSystem::initialize() {
    m_renderMapper.init(*m_world);
    m_animateMapper.init(*m_world);
}

eng::Action* AnimateSystem::wrap(eng::ActionInterval* action, bool repeatForever, bool removeWhenDone) {
    if (repeatForever)
        return eng::RepeatForever::create(action);
    // Reached only without repeatForever, so with both flags set the animation loops and this
    // removal is never attached.
    if (removeWhenDone) {
        // The entity is found through the sprite, which lives exactly as long as the entity's components.
        return eng::Sequence::create({action, eng::CallFunc::create([](eng::Node* node) {
                                          if (auto* owner =
                                                  static_cast<artemis::Entity*>(node->getUserData()))
                                              owner->remove();
                                      })});
    }
    return nullptr;
}

void AnimateSystem::processEntity(artemis::Entity& e) {
    eng::Sprite* sprite = m_renderMapper.get(e)->sprite;
    AnimateComponent* anim = m_animateMapper.get(e);
    if (anim->action && !anim->started && !anim->action->getTarget()) {
        // Set before wrap is asked, so an entity for which it returns null is not tried again
        // every frame.
        anim->started = true;
        eng::Action* wrapped =
            anim->run ? anim->run : wrap(anim->action, anim->repeatForever, anim->removeWhenDone);
        if (wrapped) {
            // An action drives a single node, so the shadow needs its own, and the clone is taken
            // before wrapped has started on the sprite.
            eng::Node* shadow = sprite->getChildByTag(kShadowTag);
            eng::Action* shadowAction = nullptr;
            if (shadow)
                shadowAction = anim->shadowRun ? anim->shadowRun : wrapped->clone();
            sprite->runAction(wrapped);
            if (shadow)
                shadow->runAction(shadowAction);
        }
    }
    if (!sprite->getParent() && m_layer)
        m_layer->addChild(sprite);
}
