// The super weapon: the normal cannon sinks, the super cannon rises and arms; releasing a touch
// fires beams while the energy drains 30 per 0.1 s; then everything sinks back.
#include "Game/CannonRules.h"
#include "Game/ConnonLayer.h"
#include "Game/FishGameLayer.h"
#include "Game/SuperLightManager.h"
#include "engine/nodes/Sprite.h"
#include "engine/runtime/ActionComposite.h"
#include "engine/runtime/ActionInstant.h"
#include "engine/runtime/ActionInterval.h"
#include "engine/runtime/Director.h"
#include "player/PlayerInfoManager.h"

// Starts the switch and returns at once; the rest runs as actions. The normal cannon sinks during
// the first second, the super cannon rises during the next, the light then bobs for 0.7 s, and the
// weapon is armed about 2.7 s after the call.
void ConnonLayer::BulletToSuperShow() {
    if (m_inSuper)
        return;
    m_inSuper = true;
    PlayerInfoManager::getInstance()->getPlayerInfo()->Energy = cannon::kSuperStartEnergy;
    updateEnergy();
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // Both weapons are turned to the window's centre before they change places.
    setConnonDirectionByShootPoint(win.width / 2, win.height / 2);
    setSuperLightConnonDirectionByShootPoint(win.width / 2, win.height / 2);
    m_superMode = true;
    const eng::Size ps = m_platform->getContentSize();
    m_cannon->runAction(eng::MoveTo::create(1.f, eng::Vec2(ps.width / 2, -200)));
    // The one-second delay matches the sinking time of the normal cannon, so the two do not cross.
    // The light starts rising together with the super cannon.
    m_superCannon->runAction(eng::Sequence::create(
        eng::DelayTime::create(1.f), eng::CallFunc::create([this](eng::Node* n) { SuperLightSpriteShow(n); }),
        eng::MoveTo::create(1.f, eng::Vec2(ps.width / 2, ps.height / 4)),
        eng::Spawn::create(eng::CallFunc::create([this](eng::Node* n) { SuperLightAnimation(n); }),
                           eng::DelayTime::create(1.f))));
}

void ConnonLayer::SuperLightSpriteShow(eng::Node*) {
    const eng::Size ps = m_platform->getContentSize();
    m_superLight->runAction(eng::MoveTo::create(1.f, eng::Vec2(ps.width / 2, ps.height / 4 + 70)));
}

void ConnonLayer::SuperLightAnimation(eng::Node*) {
    // MoveBy is relative: the light climbs by its current height plus 50, and the reversed move
    // brings it back to where it began.
    auto* up = eng::MoveBy::create(0.35f, eng::Vec2(0, m_superLight->getPositionY() + 50));
    m_superLight->runAction(eng::Sequence::create(
        up, up->reverse(), eng::CallFunc::create([this](eng::Node* n) { SuperLightState(n); })));
}

void ConnonLayer::SuperLightState(eng::Node*) { SuperLightManager::getInstance()->setSuperConnonState(true); }

// Fires one shot immediately, then SuperShut repeats it every 0.5 s at the same target while
// EnergyChange drains every 0.1 s. Under a parent that is not a FishGameLayer nothing is fired,
// yet the energy still drains.
void ConnonLayer::SuperLightShut(eng::Vec2 target) {
    m_superTarget = target;
    if (auto* layer = dynamic_cast<FishGameLayer*>(getParent()))
        layer->shutSuperBullet(target);
    schedule([this](float dt) { EnergyChange(dt); }, 0.1f, "EnergyChange");
    schedule([this](float dt) { SuperShut(dt); }, 0.5f, "SuperShut");
}

void ConnonLayer::SuperShut(float) {
    if (auto* layer = dynamic_cast<FishGameLayer*>(getParent()))
        layer->shutSuperBullet(m_superTarget);
}

void ConnonLayer::EnergyChange(float) {
    // A reference, so the drain changes the player's stored energy itself.
    int64_t& energy = PlayerInfoManager::getInstance()->getPlayerInfo()->Energy;
    if (cannon::drainSuperEnergy(energy)) {
        // The shot timer stops here; the drain timer is stopped by SuperToBulletShow, reached
        // through SuperBulletEnd.
        unschedule("SuperShut");
        SuperBulletEnd();
    }
    updateEnergy();
}

// Disarms at once, while the sinking started by SuperToBulletShow is still under way.
void ConnonLayer::SuperBulletEnd() {
    SuperToBulletShow();
    SuperLightManager::getInstance()->setSuperConnonState(false);
}

void ConnonLayer::SuperToBulletShow() {
    m_inSuper = false;
    unschedule("EnergyChange");
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    setConnonDirectionByShootPoint(win.width / 2, win.height / 2);
    setSuperLightConnonDirectionByShootPoint(win.width / 2, win.height / 2);
    const eng::Size ps = m_platform->getContentSize();
    m_superLight->runAction(eng::MoveTo::create(1.f, eng::Vec2(ps.width / 2, -130)));
    m_superCannon->runAction(eng::MoveTo::create(1.f, eng::Vec2(ps.width / 2, -200)));
    // Waits one second for the super cannon to sink, then takes two to rise; only then does
    // SuperLightEndState clear m_superMode.
    m_cannon->runAction(eng::Sequence::create(
        eng::DelayTime::create(1.f), eng::MoveTo::create(2.f, eng::Vec2(ps.width / 2, ps.height / 4)),
        eng::CallFunc::create([this](eng::Node* n) { SuperLightEndState(n); })));
}

void ConnonLayer::SuperLightEndState(eng::Node*) { m_superMode = false; }
