/*
 * Runs one round, from building the entity world to tearing it down. Each frame, update() steps
 * the systems in a fixed order, and the two catch passes then use up the hits the collision system
 * left in the scene's maps. Fish arrive on a separate 0.2 s timer through m_cycle, whose steps
 * drive either the ordinary or the formation logic. A fish is made at once, or waits in a pending
 * list until its delay has run out. Payments arrive as messages and change the running round only
 * when the bridge has credited them.
 */
#include "Game/FishGameScene.h"

#include <cstdlib>
#include <ctime>

#include "Game/AnimateSystem.h"
#include "Game/AutoPlayer.h"
#include "Game/BoundaryCheckSystem.h"
#include "Game/CannonRules.h"
#include "Game/CollidDetectionSystem.h"
#include "Game/ConnonLayer.h"
#include "Game/EntityFactory.h"
#include "Game/FishCollectLogic.h"
#include "Game/FishGameLayer.h"
#include "Game/FishLogic.h"
#include "Game/FollowPathSystem.h"
#include "Game/InputSystem.h"
#include "Game/MovementSystem.h"
#include "Game/PlayerOperateManager.h"
#include "Game/RenderSystem.h"
#include "Game/RoundHooks.h"
#include "Game/RoundReport.h"
#include "Game/RoundScope.h"
#include "Game/RoundStats.h"
#include "GameVersion.h"
#include "artemis/SystemManager.h"
#include "artemis/World.h"
#include "data/JsonDataUtil.h"
#include "data/RoundRandom.h"
#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Director.h"
#include "platform/Analytics.h"
#include "platform/BridgeUtils.h"
#include "player/CoinLedger.h"
#include "player/CommonGlobal.h"
#include "player/PlayerInfoManager.h"
#include "ui/DailyTaskSteps.h"
#include "ui/FishUILayer.h"
#include "ui/GameExitLayer.h"
#include "ui/GamePropManager.h"
#include "ui/HudModal.h"
#include "ui/LayerOrder.h"

// Static, so it outlives a scene; init() puts it back to zero for each round.
float FishGameScene::fish_collect_time = 0.f;

FishGameScene::FishGameScene()
    : m_round(std::make_unique<RoundScope>(PlayerInfoManager::getInstance()->getPlayerInfo()->coins)),
      m_cycle(this, fish_collect_time) {
    roundhooks::hideBanner();
    // The bridge hears a payment event first and marks it credited; the scene acts on that mark.
    BridgeUtils::getInstance()->attach();
    CommonMsgHandler::sharedMsgHandler()->connect(this, &FishGameScene::didGetHttpData);
    PlayerInfoManager::getInstance()->setEnterGameSceneCoins(
        PlayerInfoManager::getInstance()->getPlayerInfo()->coins);
}

// Whatever could still call into the scene goes first: the message handler, the timers and the two
// logic singletons, which hold this scene as their delegate. The hit maps hold bare entity
// pointers, so they are emptied before the world is deleted. The round scope closes last.
FishGameScene::~FishGameScene() {
    hudui::forgetAllOffers(); // the offers waiting on this screen go with it
    RoundReport::roundEnded(this);
    CommonMsgHandler::sharedMsgHandler()->disconnect(this);
    unscheduleAllCallbacks();
    FishCollectLogic::destoryInstance();
    FishLogic::destoryInstance();
    m_pendingCollectFish.clear();
    m_pendingTeamFish.clear();
    m_netHits.clear();
    m_bombHits.clear();
    // The layers hold sprites of entities: the world's components release them.
    delete m_world;
    m_world = nullptr;
    m_round.reset();
}

FishGameScene* FishGameScene::create(EnterTableProt& prot) {
    return eng::createAutoreleased<FishGameScene>(prot);
}

bool FishGameScene::init(EnterTableProt& prot) {
    // Stored first because addLayers() passes it on to the play layer.
    m_enterTable = prot;
    return init();
}

bool FishGameScene::init() {
    if (!CommonScene::init())
        return false;
    // Checked before the world, the layers and the timers exist, so a failed load leaves nothing
    // half built.
    FishGameData* gameData = FishGameData::getInstance();
    if (!gameData)
        return false; // its tables are missing: the loading scene tells the player
    scheduleUpdate();
    fish_collect_time = 0.f;
    gameData->m_playerNum = 1;

    m_world = new artemis::World();
    // The order matters from here on: the layers need the world, the systems need the play layer,
    // and spawning needs the factory to have its world.
    EntityFactory::getInstance()->init(m_world, 1);
    addLayers();
    addSystems();
    // Must come before startSpawning(), which already draws the first formation.
    roundrandom::seed();
    startSpawning();
    reportRoundStart();

    CommonGlobal::getInstance()->reset();
    hudui::forgetAllOffers();
    // Looks every ten seconds, so the idle offer can open somewhat later than the moment differ()
    // passes 60.
    schedule([this](float dt) { checkPlayerOperate(dt); }, 10.f, "checkPlayerOperate");
    scheduleOnce([this](float dt) { giveScreenGun(dt); }, 35.f, "giveScreenGun");

    AutoPlayer::attachIfEnabled(this);
    return true;
}

void FishGameScene::addLayers() {
    m_gameLayer = FishGameLayer::create(m_world, m_enterTable);
    // The three layers share one z order, so they are drawn in the order they are added: sea, HUD,
    // offers. The HUD and the prop manager may be null, and the code that uses them has to test
    // for that.
    addChild(m_gameLayer, layerorder::kRoundLayersZ, layerorder::kSeaLayerTag);
    m_uiLayer = FishUILayer::createUILayer(this);
    if (m_uiLayer)
        addChild(m_uiLayer, layerorder::kRoundLayersZ, layerorder::kHudLayerTag);
    m_propManager = GamePropManager::create();
    if (m_propManager)
        addChild(m_propManager, layerorder::kRoundLayersZ, layerorder::kOfferLayerTag);
}

void FishGameScene::addSystems() {
    artemis::SystemManager* sm = m_world->getSystemManager();
    auto* movement = sm->setSystem(new MovementSystem());
    movement->setFreezeDuration(0.f);
    movement->restartFreezeTimer();
    sm->setSystem(new RenderSystem(m_gameLayer));
    // The system writes into the scene's own two maps, which update() reads and empties in the
    // same frame.
    sm->setSystem(new CollidDetectionSystem(&m_netHits, &m_bombHits));
    sm->setSystem(new BoundaryCheckSystem());
    sm->setSystem(new AnimateSystem(m_gameLayer));
    auto* follow = sm->setSystem(new FollowPathSystem());
    follow->setFreezeDuration(0.f);
    follow->restartFreezeTimer();
    follow->setFreeze(false);
    // Not among the systems that update() steps: it acts when the play layer's fireShot() calls
    // it.
    auto* input = sm->setSystem(new InputSystem(1));
    m_gameLayer->setInputDelegate(input);
    // Only after every system has been set, so none is left uninitialised.
    sm->initializeAll();
}

void FishGameScene::startSpawning() {
    FishLogic::getInstance()->setDelegateScene(this);
    FishLogic::getInstance()->initInstance();
    FishCollectLogic::getInstance()->setDelegateScene(this);
    FishCollectLogic::getInstance()->initInstance();

    // Drawn once and given to both: a second draw could differ, and the wave logic and the cycle
    // would then disagree about the formation.
    const int firstId = JsonDataUtil::getInstance()->m_roomModelConfig.m_datas[1].getFishCollectID();
    FishCollectLogic::getInstance()->reset(firstId);
    m_cycle.start(firstId);

    // One step straight away, so the round does not begin with 0.2 s in which nothing can spawn.
    CreateFishManager(0.f);
    schedule([this](float dt) { CreateFishManager(dt); }, 0.2f, "CreateFishManager");
    // The first task starts 15 seconds into the round; until then m_taskActive stays false and
    // update() runs no countdown.
    scheduleOnce([this](float dt) { FishTaskManager(dt); }, 15.f, "FishTaskManager");
    m_taskActive = false;
}

void FishGameScene::reportRoundStart() {
    PlayerInfo* info = PlayerInfoManager::getInstance()->getPlayerInfo();
    Analytics::account(roundhooks::uniqueString(), info->player_level, 20, roundhooks::gameServerLabel(),
                       info->player_nick, 0, 11);
    // Which build played: reports from different releases must not be mixed up.
    Analytics::event("session", {Analytics::Field::text("game", reefshot::gameName()),
                                 Analytics::Field::text("version", reefshot::gameVersion())});
}

// The banner stays hidden while this scene is on screen, and onExit() brings it back.
void FishGameScene::onEnter() {
    CommonScene::onEnter();
    roundhooks::hideBanner();
}

void FishGameScene::onExit() {
    roundhooks::showBanner();
    CommonScene::onExit();
}

int64_t FishGameScene::serverTimeMs() { return CommonGlobal::getInstance()->getServerTime(); }
int64_t FishGameScene::systemTimeSeconds() { return CommonGlobal::getInstance()->getSystemTime(); }

long long FishGameScene::getCollectFishTime() { return SpawnCycle::millisUntilWave(fish_collect_time); }

void FishGameScene::update(float dt) {
    CommonScene::update(dt);
    m_world->loopStart();
    // The frame's time has to be set before any system is processed.
    m_world->setDelta(dt);
    CommonGlobal::getInstance()->setCount(dt);

    artemis::SystemManager* sm = m_world->getSystemManager();
    // Movement runs before rendering, so sprites are drawn at this frame's positions.
    // FollowPathSystem runs last, so what it changes is not seen by RenderSystem until the next
    // frame.
    sm->getSystem<MovementSystem>()->process();
    sm->getSystem<RenderSystem>()->process();
    sm->getSystem<AnimateSystem>()->process();
    sm->getSystem<BoundaryCheckSystem>()->process();
    sm->getSystem<CollidDetectionSystem>()->process();
    sm->getSystem<FollowPathSystem>()->process();

    // Each map is emptied right after its pass, so a hit is settled in one frame only and no
    // entity pointer is carried over into the next, when the fish may be gone.
    catchPass();
    m_netHits.clear();
    bombPass();
    m_bombHits.clear();

    updateSubsidyAndTrickle(dt);
    if (m_taskActive)
        dailytasks::countdownStep(getTaskBoard(), dt);
    RoundReport::recordFrame();
}

void FishGameScene::updateSubsidyAndTrickle(float dt) {
    PlayerInfo* info = PlayerInfoManager::getInstance()->getPlayerInfo();
    switch (cannon::subsidyButtonFor(info->coins,
                                     eng::UserDefault::getInstance()->getIntegerForKey("dibao", 0))) {
    case cannon::SubsidyButton::Hide:
        if (m_uiLayer)
            m_uiLayer->setDibaoVisible(false);
        break;
    case cannon::SubsidyButton::Show:
        if (m_uiLayer)
            m_uiLayer->setDibaoVisible(true);
        break;
    // The button keeps whatever visibility it had.
    case cannon::SubsidyButton::Leave:
        break;
    }
    ConnonLayer* cannonLayer = m_gameLayer->getConnonLayer();
    // While the trickle is off, the countdown is held at a full 60 and the scheduled callback is
    // removed, so the next time it starts it begins from the top.
    if (!cannon::trickleRuns(info->coins)) {
        cannonLayer->reSetTimeEnd();
        info->countdownSeconds = 60;
        if (m_trickleScheduled) {
            unschedule("setSixtyCountTime");
            m_trickleScheduled = false;
        }
        cannonLayer->updatePlayerWeath(dt);
    } else if (info->countdownSeconds >= 1 && !m_trickleScheduled) {
        schedule([this](float d) { setSixtyCountTime(d); }, "setSixtyCountTime");
        m_trickleScheduled = true;
    }
}

void FishGameScene::setSixtyCountTime(float dt) { m_gameLayer->getConnonLayer()->updatePlayerWeath(dt); }

void FishGameScene::CreateFishManager(float dt) { m_cycle.tick(dt); }

void FishGameScene::showCutScene() {
    m_gameLayer->createCutScene(6.f);
    RoundStats::get().formationWave();
}

// Update first, then release: a fish queued during update() is looked at in the same step instead
// of waiting for the next one.
void FishGameScene::formationStep(float dt, int collectId) {
    FishCollectLogic::getInstance()->update(dt, collectId);
    CreateCollect(dt);
}

// Only this step counts down the team list, so ordinary fish still waiting when a formation takes
// over keep the delay they had left.
void FishGameScene::ordinaryStep(float dt) {
    FishLogic::getInstance()->update(dt);
    CreateFishTeam(dt);
}

std::vector<int> FishGameScene::formationIds() {
    const auto& ids = JsonDataUtil::getInstance()->m_roomModelConfig.m_datas[1].fishCollectIds;
    return std::vector<int>(ids.begin(), ids.end());
}

int FishGameScene::drawFormationId() {
    return JsonDataUtil::getInstance()->m_roomModelConfig.m_datas[1].getFishCollectID();
}

float FishGameScene::formationTotalTime(int collectId) {
    return static_cast<float>(SpawnTables::current()->formationTotalTime(collectId));
}

// Formation and ordinary logic are reset together, so the next stretch of ordinary fish starts
// afresh while the following formation is already chosen.
void FishGameScene::waveEnded(int nextCollectId) {
    FishCollectLogic::getInstance()->reset(nextCollectId);
    FishLogic::getInstance()->reset();
}

namespace {
// Every field of Fish has to be written here. The target may be the reused m_fishNow, and a field
// left out would keep the value of the fish before.
void copyFish(const SpawnFish& s, Fish& f) {
    f.serial = s.serial;
    f.kind = s.kind;
    f.delay = s.delay;
    // Emptying keeps the memory: a record that has held 12 points takes a route of 9 without an
    // allocation.
    f.routes.clear();
    f.routes.reserve(s.routes.size());
    for (const auto& r : s.routes) {
        Route route;
        route.x = r.x;
        route.y = r.y;
        route.time = r.time;
        f.routes.push_back(route);
    }
}

// A waiting fish outlives the spawn record it came from, so it gets a copy of its own, owned by
// the pending list.
std::unique_ptr<Fish> toFish(const SpawnFish& s) {
    auto f = std::make_unique<Fish>();
    copyFish(s, *f);
    return f;
}
} // namespace

void FishGameScene::createFishNow(const SpawnFish& fish) {
    // A fish made now is copied into one kept record whose route keeps its room.
    copyFish(fish, m_fishNow);
    // The next immediate fish overwrites this record, so nothing may hold on to its address after
    // the call.
    CreateFishs(&m_fishNow);
}

void FishGameScene::CreateFishs(Fish* fish) {
    // A fish without a route has no point to start from, so null or an empty route makes no
    // entity.
    if (fish && !fish->routes.empty())
        EntityFactory::getInstance()->createFish(*fish);
}

void FishGameScene::queueTeamFish(SpawnFish fish) { m_pendingTeamFish.push_back(toFish(fish)); }
void FishGameScene::queueCollectFish(SpawnFish fish) { m_pendingCollectFish.push_back(toFish(fish)); }

// Shared by both pending lists; dt is in seconds, like each fish's delay.
void FishGameScene::releasePending(std::vector<std::unique_ptr<Fish>>& pending, float dt) {
    spawn::releaseDue(pending, dt, [](const Fish& f) { EntityFactory::getInstance()->createFish(f); });
}

void FishGameScene::CreateFishTeam(float dt) { releasePending(m_pendingTeamFish, dt); }
void FishGameScene::CreateCollect(float dt) { releasePending(m_pendingCollectFish, dt); }

void FishGameScene::FishTaskManager(float) { dailytasks::startTask(getTaskBoard(), m_taskActive); }

// The next task follows the closing of the congratulations by a fixed delay, and only when one is
// due.
void FishGameScene::confirmBtnClick(CongratulationsLayer*) {
    if (dailytasks::nextTaskDue())
        scheduleOnce([this](float dt) { FishTaskManager(dt); }, dailytasks::kNextTaskDelay,
                     "FishTaskManager");
}

GameTaskLayer* FishGameScene::getTaskBoard() const { return m_uiLayer ? m_uiLayer->getTaskLayer() : nullptr; }

void FishGameScene::checkPlayerOperate(float) {
    if (CommonGlobal::getInstance()->differ() > 60.f) {
        // Held back, not dropped, while another layer or a press is on, or an offer that fell due
        // earlier waits too: looked at again shortly. A gift dialog open ends it as it always has.
        if (hudui::giftDialogOpen()) {
            hudui::forgetOffer(&m_uiLayer);
        } else if (!hudui::offerMayOpen(&m_uiLayer)) {
            // The retry has its own key, so the ten-second check goes on beside it. Returning
            // without reset() keeps differ() above 60, so the retry gets this far again unless the
            // player has fired meanwhile.
            scheduleOnce([this](float dt) { checkPlayerOperate(dt); }, hudui::kOfferRetrySeconds,
                         "idleOfferWait");
            return;
        }
        if (m_uiLayer)
            m_uiLayer->setPassionDialog();
        // Starts a new count, so the offer cannot come back before differ() has passed 60 once
        // more.
        CommonGlobal::getInstance()->reset();
    }
}

void FishGameScene::giveScreenGun(float) {
    if (PlayerInfoManager::getInstance()->getGiveScreenGun() && m_propManager)
        m_propManager->giveOneScreenGun(); // it waits there for the login bonus to be closed
}

// Holds both systems for the same time, since fish would otherwise still be carried along by the
// one left running. The duration is set before its timer restarts. A message of 10 seconds gives
// 10 to each system and to the HUD effect, and without a HUD the freeze still holds.
void FishGameScene::ForzenScreenMessage(ForzenScreen msg) {
    const float d = static_cast<float>(msg.seconds);
    artemis::SystemManager* sm = m_world->getSystemManager();
    auto* follow = sm->getSystem<FollowPathSystem>();
    follow->setFreezeDuration(d);
    follow->restartFreezeTimer();
    follow->setFreeze(true);
    auto* movement = sm->getSystem<MovementSystem>();
    movement->setFreezeDuration(d);
    movement->restartFreezeTimer();
    if (auto* ui = dynamic_cast<FishUILayer*>(getChildByTag(layerorder::kHudLayerTag)))
        ui->addFrozenEffect(d, "");
}

void FishGameScene::didGetHttpData(BaseHttpObject* event) {
    if (!event || event->code != BaseHttpObject::CODE_PAY_SUCCESS)
        return;
    // Goods come only with an order the bridge has just honoured: any other event is no payment.
    if (!event->credited) {
        eng::logWarning("pay", "payment event for goods %d has no order the bridge credited; nothing granted",
                        event->index);
        return;
    }
    applyPurchase(event->index);
}

// Delivers goods already paid for, so callers must have checked the credit first. An unknown id
// grants nothing and only refreshes the cannon.
void FishGameScene::applyPurchase(int goodsType) {
    PlayerInfo* info = PlayerInfoManager::getInstance()->getPlayerInfo();
    switch (goodsType) {
    case 10:
        dailytasks::applyTaskGift();
        break;
    case 11: {
        const int32_t price = JsonDataUtil::getInstance()->m_roomModelConfig.m_datas[1].passion;
        // This price is paid in coins, so it is booked as a negative amount.
        coinledger::add(-static_cast<int64_t>(price), "passion");
        if (m_uiLayer)
            m_uiLayer->addPassionEffect();
        m_gameLayer->getConnonLayer()->updateConnon();
        // From here the firing tick stands aside and shots come from the finger's movements.
        m_gameLayer->setPassionMode(true);
        break;
    }
    case 12: {
        PlayerOperateManager::getInstance()->setPlayerEffectTimes(0);
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        // In a window of 1280 by 720 the two points are (645, 725), just above the top edge, and
        // (640, 260), below the middle.
        EntityFactory::getInstance()->createScreenBoom(win.width / 2 + 5, win.height + 5, win.width / 2,
                                                       win.height / 2 - 100);
        break;
    }
    case 13:
        // Set, not added: buying again with energy left still gives 1000.
        info->Energy = 1000;
        m_gameLayer->getConnonLayer()->updateEnergy();
        break;
    case 14:
        // The fish time changes only while a round is the running scene.
        if (dynamic_cast<FishGameScene*>(eng::Director::getInstance()->getRunningScene()))
            setFishTime(120.f);
        break;
    default:
        break;
    }
    // Runs for every kind of goods, so the cannon reflects whatever the purchase changed.
    m_gameLayer->getConnonLayer()->updateConnon();
}

void FishGameScene::backBottonClick() {
    hudui::showModal(GameExitLayer::create(), layerorder::kExitDialogTag);
}
