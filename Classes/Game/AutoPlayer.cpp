#include "Game/AutoPlayer.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "Game/Components.h"
#include "Game/ConnonLayer.h"
#include "Game/FishGameData.h"
#include "Game/FishGameLayer.h"
#include "Game/FishGameScene.h"
#include "Game/LiveEntities.h"
#include "Game/RoundReport.h"
#include "Game/RoundScope.h"
#include "Game/RoundStats.h"
#include "Game/SuperLightManager.h"
#include "artemis/Entity.h"
#include "artemis/EntityManager.h"
#include "artemis/GroupManager.h"
#include "artemis/World.h"
#include "data/JsonDataUtil.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "player/PlayerInfoManager.h"
#include "ui/CongratulationsLayer.h"
#include "ui/HudDebugScript.h"
#include "ui/LayerOrder.h"
#include "ui/LoginReward.h"
#include "ui/ProductCatalog.h"
#include "ui/ZqGameButton.h"

namespace {
constexpr int kTouchId = 7;

AutoPlayer::Launch g_launch;

bool isFishGroup(const std::string& g) { return g.size() == 4 && g[0] >= '1' && g[0] <= '9'; }

} // namespace

bool AutoPlayer::enabled() { return g_launch.enabled; }

void AutoPlayer::configure(const Launch& launch) { g_launch = launch; }

void AutoPlayer::attachIfEnabled(FishGameScene* scene) {
    RoundReport::roundStarted(scene);
    if (!enabled())
        return;
    auto* player = eng::createAutoreleased<AutoPlayer>(scene);
    scene->addChild(player, layerorder::kRobotZ);
    player->scheduleUpdate();
}

bool AutoPlayer::init(FishGameScene* scene) {
    if (!eng::Node::init() || !scene)
        return false;
    m_scene = scene;
    m_brain = AutoPlayerBrain(g_launch.seed);
    // Balance runs switch off the bought extras, so what is measured is the nets alone.
    if (g_launch.noGift)
        m_untilGift = 1e9f;
    if (g_launch.noSummon)
        m_untilSummon = 1e9f;
    return true;
}

void AutoPlayer::update(float dt) {
    m_sinceStart += dt;
    seeSea();
    seePlayer(dt);
    act(decide(dt));
}

void AutoPlayer::seeSea() {
    JsonDataUtil* data = JsonDataUtil::getInstance();
    FishGameData* gameData = FishGameData::getInstance();
    artemis::GroupManager* groups = m_scene->getWorld()->getGroupManager();
    m_fish.clear();
    forEachLiveEntity(m_scene->getWorld(), [&](artemis::Entity& e) {
        const std::string g = groups->getGroupOf(e);
        if (!isFishGroup(g))
            return;
        auto* pos = e.getComponent<PositionComponent>();
        auto* d = e.getComponent<DataComponent>();
        if (!pos || !d)
            return;
        const auto& rules = data->m_fishModelConfig.m_datas;
        auto it = rules.find(std::atoi(g.c_str()));
        const float p = it == rules.end() ? 0.f : it->second.defeatProbability;
        const auto& looks = gameData->m_cfishModelConfig.m_datas;
        auto lit = looks.find(static_cast<int32_t>(d->type));
        const float rate = lit == looks.end() ? 0.f : static_cast<float>(std::atoi(lit->second.rate.c_str()));
        m_fish.push_back({e.getUniqueId(), pos->x, pos->y, rate * p});
    });
}

void AutoPlayer::seePlayer(float dt) {
    ConnonLayer* cannonLayer = m_scene->getGameLayer()->getConnonLayer();
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    AutoView& view = m_view;
    view.cannonCosts.clear();
    view.width = win.width;
    view.height = win.height;
    view.dt = dt;
    view.coins = PlayerInfoManager::getInstance()->getPlayerInfo()->coins;
    view.cannonIndex = cannonLayer->getBatteryIndex();
    const int32_t rate = JsonDataUtil::getInstance()->m_roomModelConfig.m_datas[1].rate;
    for (int id : cannonLayer->getBatteries())
        view.cannonCosts.push_back(cannon::shotCost(rate, id));
    view.superArmed = SuperLightManager::getInstance()->getSuperConnonState();
    view.dialogOpen = m_scene->getLayerStackSize() > 0 && !huddebug::scripted();
    m_superMode = cannonLayer->isSuperMode();
    m_formationWave = m_scene->cycle().inFormationWave();
    m_shots = RoundStats::get().shots();
}

AutoPlayer::Plan AutoPlayer::decide(float dt) {
    Plan plan;
    // Give the round a moment on screen before the first shot.
    if (m_sinceStart >= 1.f)
        plan.aim = m_brain.decide(m_view, m_fish);

    // Now and then the player taps the charge button for the energy gift (the super weapon).
    m_untilGift -= dt;
    if (m_untilGift <= 0.f && !m_superMode) {
        plan.tapGift = true;
        m_untilGift = 200.f;
    }

    // Once a round it buys a fish summon (the desktop's test store approves it), which brings the next
    // formation wave forward: the soak then sees every kind of wave within ten minutes.
    m_untilSummon -= dt;
    if (m_untilSummon <= 0.f && !m_formationWave) {
        plan.buySummon = true;
        m_untilSummon = 1e9f;
    }
    plan.finger = decideFinger(plan.aim, dt);
    return plan;
}

AutoPlayer::Finger AutoPlayer::decideFinger(const AutoAction& aim, float dt) {
    // An offer in the way is dealt with first; the finger does nothing else that frame.
    if (aim.closeDialog)
        return Finger::Dismiss;
    // A press that landed on a button or a panel is held by it, not by the sea: a player whose cannon
    // stays silent lifts the finger and presses again.
    if (m_holding) {
        m_silentHold = m_shots != m_shotsSeen ? 0.f : m_silentHold + dt;
        m_shotsSeen = m_shots;
        if (m_silentHold > 1.f) {
            m_silentHold = 0.f;
            return Finger::Lift;
        }
    }
    if (aim.hold)
        return Finger::Hold;
    // The finger lifts where it was: an armed beam fires at that fish.
    return m_holding ? Finger::Lift : Finger::Rest;
}

void AutoPlayer::act(const Plan& plan) {
    ConnonLayer* cannonLayer = m_scene->getGameLayer()->getConnonLayer();
    if (plan.tapGift)
        cannonLayer->fullSuperCallBack();
    if (plan.buySummon) {
        eng::logDebug("round", "autoplay: buying a fish summon");
        ProductCatalog::getInstance()->buy(ProductCatalog::FishSummon);
    }
    if (plan.aim.cannonStep < 0)
        cannonLayer->connonSubReact();
    else if (plan.aim.cannonStep > 0)
        cannonLayer->connonPlusReact();

    switch (plan.finger) {
    case Finger::Dismiss:
        dismissDialog();
        break;
    case Finger::Lift:
        liftFinger();
        break;
    case Finger::Hold:
        m_lastPoint = eng::Vec2(plan.aim.x, plan.aim.y);
        eng::Director::getInstance()->queueTouch(m_holding ? eng::TouchPhase::Moved : eng::TouchPhase::Began,
                                                 kTouchId, m_lastPoint);
        m_holding = true;
        break;
    case Finger::Rest:
        break;
    }
}

void AutoPlayer::liftFinger() {
    eng::Director::getInstance()->queueTouch(eng::TouchPhase::Ended, kTouchId, m_lastPoint);
    m_holding = false;
}

eng::Node* AutoPlayer::buttonToClose(eng::Node* dialog) {
    // Rewards are taken, not dismissed: today's login box, then the popup's confirm button.
    if (auto* note = dynamic_cast<CongratulationsLayer*>(dialog))
        return note->getConfirmButton();
    if (auto* panel = dynamic_cast<LoginReward*>(dialog))
        return panel->claimableBox();
    return nullptr;
}

void AutoPlayer::dismissDialog() {
    // An offer in the way: the player lifts the finger and dismisses it with the back key.
    if (m_holding)
        liftFinger();
    eng::Node* press = buttonToClose(m_scene->getTopLayer());
    eng::Director* director = eng::Director::getInstance();
    if (press) {
        const eng::Size s = press->getContentSize();
        const eng::Vec2 at = press->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
        director->queueTouch(eng::TouchPhase::Began, kTouchId + 1, at);
        director->queueTouch(eng::TouchPhase::Ended, kTouchId + 1, at);
        return;
    }
    director->queueKey(eng::KeyCode::Back, true);
    director->queueKey(eng::KeyCode::Back, false);
}
