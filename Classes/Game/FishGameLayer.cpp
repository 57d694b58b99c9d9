/*
 * Turns a held finger into cannon fire. The touch callbacks mostly record the finger's point and
 * turn the cannon, and a 60 Hz tick then decides whether a shot may leave. In passion mode that
 * tick stands aside and the finger's movements try the shots instead. Both ways end in fireShot(),
 * which takes the coins before it makes a bullet. A press that a dialog has interrupted stays dead
 * until the finger lifts, and an armed beam is fired by the lift itself.
 */
#include "Game/FishGameLayer.h"

#include <cstdio>

#include "Game/AudioBridge.h"
#include "Game/CannonRules.h"
#include "Game/Components.h"
#include "Game/ConnonLayer.h"
#include "Game/EntityFactory.h"
#include "Game/FishGameData.h"
#include "Game/InputSystem.h"
#include "Game/RoundHooks.h"
#include "Game/SuperLightManager.h"
#include "artemis/Entity.h"
#include "artemis/GroupManager.h"
#include "artemis/World.h"
#include "data/JsonDataUtil.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/Sprite.h"
#include "engine/runtime/ActionInterval.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListener.h"
#include "engine/scene/Scene.h"
#include "player/CoinLedger.h"
#include "player/CommonGlobal.h"
#include "player/PlayerInfoManager.h"
#include "ui/CommonScene.h"
#include "ui/HudModal.h"
#include "ui/LayerOrder.h"
#include "ui/LayerPreview.h"
#include "ui/LoginReward.h"

// Starts the shot clock, so the first cooldown check measures from the layer's creation.
FishGameLayer::FishGameLayer() { m_lastShot.reset(); }

FishGameLayer::~FishGameLayer() {
    // The map retained each spin, so each is released here once; a null entry marks a picture
    // without frames.
    for (auto& kv : m_coinSpins)
        if (kv.second)
            kv.second->release();
    unschedule("updateUserInfo");
    if (m_touchListener)
        getEventDispatcher()->removeEventListener(m_touchListener);
}

FishGameLayer* FishGameLayer::create(artemis::World* world, EnterTableProt prot) {
    return eng::createAutoreleased<FishGameLayer>(world, std::move(prot));
}

bool FishGameLayer::init(artemis::World* world, EnterTableProt prot) {
    // Both are stored before the plain init() runs, because initBottombar() gives the cannon the
    // batteries held in m_enterTable.
    m_world = world;
    m_enterTable = std::move(prot);
    return init();
}

bool FishGameLayer::init() {
    if (!eng::Layer::init())
        return false;
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](eng::Touch* t, eng::Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    m_touchListener = listener;

    m_grid = eng::Node::create();
    addChild(m_grid);

    const int n = CommonGlobal::getInstance()->backgroundNumber;
    char file[32];
    // The name is one picture further on than backgroundNumber, counted round three: 0 gives
    // ditu002.jpg, 1 gives ditu003.jpg and 2 wraps to ditu001.jpg.
    std::snprintf(file, sizeof file, "ditu00%d.jpg", ((n + 1) % 3) + 1);
    setBackGroundImage(file);

    initBottombar();
    m_passionMode = false;
    scheduleOnce([this](float dt) { showLoginGift(dt); }, 0.2f, "showLoginGift");
    return true;
}

void FishGameLayer::initBottombar() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    m_connonLayer = ConnonLayer::create();
    m_connonLayer->setConnonPosition(4);
    // Until the first touch the cannon points at the middle of the window.
    m_connonLayer->setConnonDirectionByShootPoint(win.width / 2, win.height / 2);
    m_connonLayer->setValidBattery(getValidBattery());
    m_connonLayer->setConnonImg();
    addChild(m_connonLayer, layerorder::kCannonZ);
    schedule([this](float dt) { checkTouchStatus(dt); }, 1.f / 60.f, "checkTouchStatus");
    schedule([this](float dt) { updateUserInfo(dt); }, 60.f, "updateUserInfo");
}

// Clearing m_pressEnded makes this a fresh press even if a dialog ended the last one. No shot
// leaves here: the next tick, or in passion mode the next move, tries it. Returning true claims
// the touch, without which no move or lift would be reported.
bool FishGameLayer::onTouchBegan(eng::Touch* touch, eng::Event*) {
    m_pressEnded = false;
    aimAt(touch);
    return true;
}

// Also marks the finger as down, which is what lets checkTouchStatus() fire, so call it only for a
// press that may still shoot.
void FishGameLayer::aimAt(eng::Touch* touch) {
    m_touching = true;
    m_touchPoint = touch->getLocation();
    m_connonLayer->setConnonDirectionByShootPoint(m_touchPoint.x, m_touchPoint.y);
    if (SuperLightManager::getInstance()->getSuperConnonState())
        m_connonLayer->setSuperLightConnonDirectionByShootPoint(m_touchPoint.x, m_touchPoint.y);
}

// A running scene that is not a CommonScene counts as having no dialog.
bool FishGameLayer::modalOpen() const {
    auto* scene = dynamic_cast<CommonScene*>(eng::Director::getInstance()->getRunningScene());
    return scene && scene->getLayerStackSize() > 0;
}

bool FishGameLayer::heldPressEndsForModal() {
    // Once m_pressEnded is set this test is skipped, so closing the dialog does not bring the old
    // press back to life; only a new touch, a lift or a cancel clears the flag.
    if (!m_pressEnded && modalOpen()) {
        m_touching = false;
        m_pressEnded = true;
    }
    return m_pressEnded;
}

void FishGameLayer::onTouchMoved(eng::Touch* touch, eng::Event*) {
    // The finger that was down when a dialog opened aims and fires nothing until it is lifted.
    if (heldPressEndsForModal())
        return;
    aimAt(touch);
    // The tick returns early in passion mode, so a finger that rests without moving fires nothing.
    if (m_passionMode)
        startPassiomModel();
}

void FishGameLayer::onTouchEnded(eng::Touch* touch, eng::Event*) {
    m_touching = false;
    if (m_pressEnded) { // the release of a press a dialog ended: it fires no beam either
        m_pressEnded = false;
        return;
    }
    if (SuperLightManager::getInstance()->getSuperConnonState()) {
        m_touchPoint = touch->getLocation();
        m_connonLayer->SuperLightShut(m_touchPoint);
        // Disarmed after the beam has gone, so one arming gives one beam.
        SuperLightManager::getInstance()->setSuperConnonState(false);
    }
}

// Unlike a lift, a cancelled touch fires no beam, and an armed super cannon stays armed.
void FishGameLayer::onTouchCancelled(eng::Touch*, eng::Event*) {
    m_touching = false;
    m_pressEnded = false;
}

int FishGameLayer::bulletsInFlight() const {
    // The player's own bullets: owner 0, in the groups named after the bullet ids.
    int count = 0;
    artemis::GroupManager* groups = m_world->getGroupManager();
    for (auto& kv : FishGameData::getInstance()->m_bulletModelConfig.m_datas) {
        // A bullet id of 3 is looked up as group "3"; a null group adds nothing to the count.
        auto* bag = groups->getEntities(std::to_string(kv.first));
        if (!bag)
            continue;
        for (int i = 0; i < bag->getCount(); ++i) {
            artemis::Entity* e = bag->get(i);
            auto* d = e ? e->getComponent<DataComponent>() : nullptr;
            if (d && d->serial == 0)
                ++count;
        }
    }
    return count;
}

namespace {
// Built once: a name longer than the short-string buffer would cost an allocation every firing tick.
const std::string kBulletCooldown = "BULLET_COLD_CD";
const std::string kBulletCap = "BULLET_MAX_AMOUT";
} // namespace

void FishGameLayer::checkTouchStatus(float) {
    // A dialog over the sea ends the held fire: coins must not drain behind it.
    if (m_touching && heldPressEndsForModal())
        return;
    if (m_passionMode || m_connonLayer->isSuperMode() || !m_touching)
        return;
    // Runs on each tick that gets this far, whether or not a shot follows: the scene makes its
    // idle offer once differ() passes 60, so a held finger keeps that offer away.
    CommonGlobal::getInstance()->reset();
    const int count = bulletsInFlight();
    const float elapsed = m_lastShot.diff();
    if (!m_inputDelegate)
        return;
    FishGameData* data = FishGameData::getInstance();
    if (!cannon::shotAllowed(elapsed, data->m_gameBasicConfig[kBulletCooldown],
                             data->m_gameBasicConfig[kBulletCap], count))
        return;
    fireShot(m_connonLayer->getConnonPosition());
}

void FishGameLayer::startPassiomModel() {
    const int count = bulletsInFlight();
    const double elapsed = m_lastShot.diff();
    // Passion shots skip the table's cooldown for a fixed gap of more than 0.02 s, but obey the
    // same cap: with a cap of 20, the shot is tried at 19 bullets in flight and refused at 20.
    if (!(elapsed > 0.02) || !(FishGameData::getInstance()->m_gameBasicConfig[kBulletCap] > count))
        return;
    fireShot(m_connonLayer->getConnonPosition() + m_connonLayer->getPosition());
}

void FishGameLayer::fireShot(const eng::Vec2& muzzle) {
    const int32_t rate = JsonDataUtil::getInstance()->m_roomModelConfig.m_datas[1].rate;
    const int cannonId = m_connonLayer->getConnonId();
    const int32_t cost = cannon::shotCost(rate, cannonId);
    // Coins go first, so no bullet exists that was not paid for. A refusal leaves m_lastShot
    // alone, so the next tick may try again at once.
    if (!coinledger::payShot(cost, cannonId)) {
        LackMoneyGoScreenBoom();
        return;
    }
    m_connonLayer->updateConnon();
    if (cannonId == 0)
        return;
    m_inputDelegate->onTouchBegan(m_touchPoint, cannonId, muzzle, 0);
    // Restarted only when a bullet has left; the cooldown therefore runs from the last real shot,
    // not from the last attempt.
    m_lastShot.reset();
    static const std::string kSound =
        "audio/Effect/Silo2.mp3"; // kept: too long to copy without an allocation
    audiobridge::playEffect(kSound);
    m_connonLayer->setConnonAnimation(0.2f);
}

void FishGameLayer::LackMoneyGoScreenBoom() {
    eng::Node* scene = eng::Director::getInstance()->getRunningScene();
    // A held finger with too few coins comes here again and again; the tag check keeps an offer
    // already on the scene from being joined by a second one.
    if (!scene || scene->getChildByTag(layerorder::kScreenBombOfferTag))
        return;
    roundhooks::offerScreenBomb(this);
}

void FishGameLayer::confirmPayBtnClick(FishPayLayer*) { roundhooks::buyScreenBomb(); }

void FishGameLayer::shutSuperBullet(const eng::Vec2& target) {
    m_connonLayer->updateEnergy();
    const eng::Vec2 muzzle = m_connonLayer->getConnonPosition();
    EntityFactory::getInstance()->createEnergyBullet(target.x, target.y, muzzle.x, muzzle.y);
}

void FishGameLayer::showLoginGift(float) {
    if (layerpreview::openFromEnvironment(this))
        return;
    // Marked as shown only after the dialog has really opened, so a reward that showModal() turns
    // away is still due the next time.
    if (LoginReward::dueToday() && hudui::showModal(LoginReward::create()))
        LoginReward::markShown();
}

void FishGameLayer::updateUserInfo(float) { PlayerInfoManager::getInstance()->setUserInfo(); }
