#include <gtest/gtest.h>

#include "../support/HeadlessRound.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "../Game/ScratchFiles.h"
#include "Game/ConnonLayer.h"
#include "Game/FishGameData.h"
#include "Game/FishGameLayer.h"
#include "Game/FishGameScene.h"
#include "Game/RoundStats.h"
#include "Game/SuperLightManager.h"
#include "data/JsonDataUtil.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Director.h"
#include "platform/CommonMsgHandler.h"
#include "player/PlayerInfoManager.h"
#include "ui/HudPurchase.h"
#include "ui/ProductCatalog.h"

namespace {
// The game scene on the built resources, a simulated clock and no drawing: the round as it plays.
class GameSceneRound : public testsupport::HeadlessRound {
protected:
    eng::HostOptions hostOptions() const override {
        eng::HostOptions options = HeadlessRound::hostOptions();
        options.searchPaths = {"image", "image/game"};
        options.drawEveryFrame = false;
        return options;
    }
    void SetUp() override {
        HeadlessRound::SetUp();
        if (HasFatalFailure())
            return;
        director->setDesignResolutionSize(1136, 640);
        eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
        frames->addSpriteFramesWithFile("frames/ui2.plist", "frames/ui2.png");
        frames->addSpriteFramesWithFile("animation/bullet_net.plist", "animation/bullet_net.png");
        for (int i = 1000; i <= 1020; ++i)
            frames->addSpriteFramesWithFile("animation/fish_" + std::to_string(i) + ".plist",
                                            "animation/fish_" + std::to_string(i) + ".png");
        srand48(1);
        PlayerInfoManager::getInstance()->initPlayerInfo();
        // The ledger is process-wide: coins moved by earlier tests must not count in this round.
        RoundStats::get() = RoundStats();
        // Nor may a hand-made game data of an earlier test stand in for the shipped one.
        FishGameData::closeInstance();
        ASSERT_NE(JsonDataUtil::getInstance(), nullptr);
    }
    FishGameScene* start() {
        EnterTableProt prot;
        prot.batteries = JsonDataUtil::getInstance()->getBattery();
        prot.fishIds = JsonDataUtil::getInstance()->getFishModel();
        FishGameScene* scene = FishGameScene::create(prot);
        eng::Director::getInstance()->runWithScene(scene);
        return scene;
    }
    void runSeconds(float s) {
        for (int i = 0, n = static_cast<int>(s * 60.f); i < n; ++i)
            eng::Director::getInstance()->mainLoop();
    }
};
} // namespace

TEST_F(GameSceneRound, FormationWaveFollowsTwoMinutesOfFreeFishAndCoinsStayAccounted) {
    FishGameScene* scene = start();
    ASSERT_NE(scene, nullptr);
    runSeconds(119.f);
    EXPECT_FALSE(scene->cycle().inFormationWave());
    EXPECT_GT(scene->cycle().collectId(), 0);
    runSeconds(3.f);
    EXPECT_TRUE(scene->cycle().inFormationWave());
    EXPECT_GT(scene->pendingCollectCount(), 0u) << "the formation's lines wait for their start times";
    EXPECT_EQ(scene->pendingTeamCount(), 0u);

    const int first = scene->cycle().collectId();
    runSeconds(scene->cycle().collectTimeLeft() + 1.f);
    EXPECT_FALSE(scene->cycle().inFormationWave());
    EXPECT_NE(scene->cycle().collectId(), first);
    // The lull has begun, four to five spawning ticks ago (the wave's end falls between frames).
    EXPECT_LE(scene->cycle().teamDelay(), 10.f - 0.2f * 4 + 1e-4f);
    EXPECT_GE(scene->cycle().teamDelay(), 10.f - 0.2f * 5 - 1e-4f);

    // A paid fish summon moves the next tick into a wave; an event of another kind, or a payment
    // event with no order the bridge credited, changes nothing.
    CommonMsgHandler::sharedMsgHandler()->addHttpEvent(new BaseHttpObject(10012, 0, 14, 0));
    CommonMsgHandler::sharedMsgHandler()->addHttpEvent(
        new BaseHttpObject(BaseHttpObject::CODE_PAY_SUCCESS, 0, 14, 0));
    runSeconds(0.3f);
    EXPECT_FALSE(scene->cycle().inFormationWave());
    hudpay::setGrantAtOnce(true);
    hudpay::purchaseProduct(ProductCatalog::FishSummon);
    hudpay::setGrantAtOnce(false);
    runSeconds(0.3f);
    EXPECT_TRUE(scene->cycle().inFormationWave());

    const RoundStats& stats = RoundStats::get();
    ASSERT_TRUE(stats.started());
    EXPECT_EQ(stats.ledgerError(PlayerInfoManager::getInstance()->getPlayerInfo()->coins), 0);
}

TEST_F(GameSceneRound, SuperWeaponRisesArmsFiresAndSinksOnItsTimetable) {
    FishGameScene* scene = start();
    ASSERT_NE(scene, nullptr);
    runSeconds(0.5f);
    while (scene->getLayerStackSize() > 0) // the day's login reward, if it came up, ends held fire
        scene->popLayerFromStack(true);
    ConnonLayer* cannon = scene->getGameLayer()->getConnonLayer();
    PlayerInfo* info = PlayerInfoManager::getInstance()->getPlayerInfo();
    EXPECT_EQ(cannon->getBatteryIndex(), 1);

    hudpay::setGrantAtOnce(true);
    hudpay::purchaseProduct(ProductCatalog::EnergyGift);
    hudpay::setGrantAtOnce(false);
    runSeconds(0.1f);
    EXPECT_TRUE(cannon->isSuperMode());
    EXPECT_TRUE(cannon->isInSuper());
    EXPECT_FALSE(SuperLightManager::getInstance()->getSuperConnonState());
    // A second gift while it rises starts nothing new.
    info->Energy = 1000;
    cannon->updateEnergy();
    EXPECT_EQ(info->Energy, 999);

    runSeconds(2.7f); // 1 s wait, 1 s rise, 0.7 s of the light bobbing
    ASSERT_TRUE(SuperLightManager::getInstance()->getSuperConnonState());
    info->Energy = 100;
    eng::Director* director = eng::Director::getInstance();
    director->queueTouch(eng::TouchPhase::Began, 1, eng::Vec2(568, 400));
    director->queueTouch(eng::TouchPhase::Ended, 1, eng::Vec2(568, 400));
    runSeconds(0.05f);
    EXPECT_FALSE(SuperLightManager::getInstance()->getSuperConnonState());
    runSeconds(0.5f); // four drain ticks of 30 from 100
    EXPECT_EQ(info->Energy, 0);
    EXPECT_FALSE(cannon->isInSuper());
    EXPECT_TRUE(cannon->isSuperMode()) << "normal fire waits until the cannon is back";
    runSeconds(3.2f);
    EXPECT_FALSE(cannon->isSuperMode());
}

TEST_F(GameSceneRound, HeldFingerFiresOnTheCooldownAndStopsWhenCoinsRunShort) {
    FishGameScene* scene = start();
    ASSERT_NE(scene, nullptr);
    runSeconds(0.5f);
    while (scene->getLayerStackSize() > 0) // the day's login reward, if it came up, ends held fire
        scene->popLayerFromStack(true);
    ConnonLayer* cannon = scene->getGameLayer()->getConnonLayer();
    PlayerInfo* info = PlayerInfoManager::getInstance()->getPlayerInfo();
    const int64_t cost = 10LL * cannon->getConnonId(); // room 1's rate is 10
    ASSERT_GT(cost, 0);
    info->coins = 100000;
    RoundStats& stats = RoundStats::get();
    eng::Director* director = eng::Director::getInstance();

    // 0.3 s cooldown, strictly exceeded: a shot on the 19th tick after the last one.
    int64_t shots = stats.shots();
    director->queueTouch(eng::TouchPhase::Began, 1, eng::Vec2(568, 500));
    runSeconds(1.05f);
    EXPECT_EQ(stats.shots() - shots, 4); // at about 0, 0.32, 0.63 and 0.95 s
    director->queueTouch(eng::TouchPhase::Ended, 1, eng::Vec2(568, 500));
    director->queueTouch(eng::TouchPhase::Began, 1, eng::Vec2(568, 500)); // tapping again does not cheat it
    shots = stats.shots();
    runSeconds(0.1f);
    EXPECT_EQ(stats.shots(), shots);

    // Exactly one shot's worth: it fires and leaves 0; then nothing more is taken.
    runSeconds(0.5f);
    info->coins = cost;
    shots = stats.shots();
    const int64_t granted = stats.grantedCoins();
    runSeconds(1.f);
    EXPECT_EQ(stats.shots() - shots, 1);
    // Down to 0, and what is left is the low-coins trickle's gift (10 a second), not yet a shot.
    EXPECT_EQ(info->coins, stats.grantedCoins() - granted);
    EXPECT_LT(info->coins, cost);
    director->queueTouch(eng::TouchPhase::Ended, 1, eng::Vec2(568, 500));
    runSeconds(0.1f);
}

TEST_F(GameSceneRound, ADialogThatOpensEndsTheHeldFireUntilANewPress) {
    FishGameScene* scene = start();
    ASSERT_NE(scene, nullptr);
    runSeconds(0.5f);
    while (scene->getLayerStackSize() > 0) // the day's login reward, if it came up
        scene->popLayerFromStack(true);
    PlayerInfoManager::getInstance()->getPlayerInfo()->coins = 100000;
    RoundStats& stats = RoundStats::get();
    eng::Director* director = eng::Director::getInstance();
    const eng::Vec2 sea(568, 500);

    director->queueTouch(eng::TouchPhase::Began, 1, sea);
    runSeconds(0.5f);
    ASSERT_GT(stats.shots(), 0) << "held fire";
    scene->backBottonClick(); // the exit dialog over the sea
    ASSERT_EQ(scene->getLayerStackSize(), 1u);
    int64_t shots = stats.shots();
    const int64_t coins = PlayerInfoManager::getInstance()->getPlayerInfo()->coins;
    runSeconds(2.f);
    director->queueTouch(eng::TouchPhase::Moved, 1, eng::Vec2(600, 480));
    runSeconds(0.5f);
    EXPECT_EQ(stats.shots(), shots) << "no shot behind the dialog";
    EXPECT_EQ(PlayerInfoManager::getInstance()->getPlayerInfo()->coins, coins);

    scene->popLayerFromStack(true);
    runSeconds(0.1f);
    director->queueTouch(eng::TouchPhase::Moved, 1, eng::Vec2(620, 480)); // the same finger, still down
    runSeconds(1.f);
    EXPECT_EQ(stats.shots(), shots) << "the old press stays ended after the dialog closes";
    director->queueTouch(eng::TouchPhase::Ended, 1, sea);
    director->queueTouch(eng::TouchPhase::Began, 1, sea);
    runSeconds(1.f);
    EXPECT_GT(stats.shots(), shots) << "a new press fires again";
    director->queueTouch(eng::TouchPhase::Ended, 1, sea);
    runSeconds(0.1f);
}

TEST_F(GameSceneRound, ChargePromptStaysHiddenUntilTheEnergyCallsForIt) {
    FishGameScene* scene = start();
    ASSERT_NE(scene, nullptr);
    ConnonLayer* cannon = scene->getGameLayer()->getConnonLayer();
    PlayerInfo* info = PlayerInfoManager::getInstance()->getPlayerInfo();
    auto shownDuring = [&](float seconds) {
        bool shown = false;
        for (int i = 0, n = static_cast<int>(seconds * 60.f); i < n; ++i) {
            eng::Director::getInstance()->mainLoop();
            shown = shown || cannon->getChargePrompt()->isVisible();
        }
        return shown;
    };
    info->Energy = 0;
    cannon->updateEnergy();
    EXPECT_FALSE(shownDuring(5.f)) << "the blink must not bring back a hidden prompt";
    info->Energy = 100;
    cannon->updateEnergy();
    EXPECT_TRUE(shownDuring(1.f));
    info->Energy = 0;
    cannon->updateEnergy();
    EXPECT_FALSE(shownDuring(5.f));
}
