// Purchases in the running game: booted as the desktop does it (headless view, software drawing),
// title scene first, then a round.
#include "BridgeFixture.h"

#include "Game/FishGameData.h"
#include "Game/FishGameLayer.h"
#include "Game/FishGameScene.h"
#include "Game/PlayerOperateManager.h"
#include "data/JsonDataUtil.h"
#include "engine/render/NullRenderer.h"
#include "ui/AppDelegate.h"
#include "ui/FishLoginScene.h"
#include "ui/FishPayLayer.h"

#include <thread>

using namespace bridgetest;

namespace {

// Runs the real app and not a stage: launch() brings up the title scene, startRound() goes on to a
// round, and paidFromAnotherThread() brings in a payment that the next frame credits. launch()
// must come before startRound(), which needs the title to be the running scene.
class GamePurchaseTest : public BridgeFixture {
protected:
    void SetUp() override {
        BridgeFixture::SetUp();
        JavaSide::install(nullptr);                  // the desktop side and its test store
        PlayerInfoManager::DesToryUserInfoManager(); // the game reads the record itself
        FishGameData::closeInstance();               // the round loads (and checks) the shipped tables itself
        startHeadless();
    }
    void TearDown() override {
        // The app is destroyed before the engine host is shut down, as it was launched on that
        // host.
        app.reset();
        BridgeFixture::TearDown();
        eng::FileUtils::getInstance()->setSearchPaths({});
        eng::EngineHost::shutdown();
    }
    void launch() {
        app = std::make_unique<AppDelegate>();
        // A failed ASSERT leaves only launch(), not the calling test, so the tests still check the
        // scene they get afterwards.
        ASSERT_TRUE(app->applicationDidFinishLaunching());
        frames(2);
        CommonMsgHandler::sharedMsgHandler()->attachToFrameLoop();
    }
    FishGameScene* startRound() {
        auto* title = dynamic_cast<FishLoginScene*>(director->getRunningScene());
        if (!title)
            return nullptr;
        title->Login_CallBack();
        // START leads through a loading scene, so frames are run until the round is the running
        // scene. The limit of 1200 frames turns a load that never finishes into a null result
        // instead of a hang.
        for (int i = 0; i < 1200 && !dynamic_cast<FishGameScene*>(director->getRunningScene()); ++i)
            frames(1);
        frames(2);
        return dynamic_cast<FishGameScene*>(director->getRunningScene());
    }
    void paidFromAnotherThread(int item, int coins) {
        const std::string order = issued(item, coins);
        // The order is issued on the calling thread and only the report comes from the other one.
        // Joining at once means the report has been made before the next frame, so one frames(1)
        // is enough for the tests to see the credit.
        std::thread([=] { BridgeUtils::getInstance()->reportPaid(order.c_str(), coins, item, 1); }).join();
    }
    void screenshot(const char* name) {
        director->drawFrame();
        // A build without SDL draws through the null renderer, which keeps no pixels to write.
        if (dynamic_cast<eng::NullRenderer*>(director->getRenderer()))
            return;
        EXPECT_TRUE(director->getRenderer()->saveScreenshot(std::string(REEFSHOT_BINARY_DIR) + "/" + name));
    }
    std::unique_ptr<AppDelegate> app;
};

TEST_F(GamePurchaseTest, CoinPackOnTheTitleSceneAddsToTheSavedCoins) {
    // A returning player: the record on disk, not yet read (the loading scene reads it).
    PlayerInfoManager::makeDir(scratch.path() + "/msg");
    scratch.write("msg/msg.json",
                  R"({"TodayLoginTime":1,"player":[{"player_nick":"Rookie fisherman0",)"
                  R"("player_level":3,"player_express":0,"coins":5000,"exp":0,"cannonrank":2}]})");
    launch();
    ASSERT_NE(dynamic_cast<FishLoginScene*>(director->getRunningScene()), nullptr);
    // The record on disk holds 5000 coins and the pack brings 1000, so memory and save file must
    // both show 6000. An event handled without first reading the record would lose the 5000 and
    // the level 3.
    paidFromAnotherThread(1, 1000);
    frames(1);
    EXPECT_EQ(coins(), 6000);
    EXPECT_NE(saveText().find("\"coins\":6000"), std::string::npos) << saveText();
    EXPECT_NE(saveText().find("\"player_level\":3"), std::string::npos) << "the rest of the record is kept";

    FishGameScene* round = startRound();
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(coins(), 6000) << "the loading scene reads back what was credited";
}

TEST_F(GamePurchaseTest, PassionTakesRoomOnesCoinsAndStartsTheMode) {
    launch();
    FishGameScene* round = startRound();
    ASSERT_NE(round, nullptr);
    // The price is set by hand, so the expected charge does not depend on the shipped table. It is
    // changed only after the round has started, since the tables are loaded on the way there.
    JsonDataUtil::getInstance()->m_roomModelConfig.m_datas[1].passion = 250;
    const int64_t before = coins();
    ASSERT_FALSE(round->getGameLayer()->isPassionMode());
    paidFromAnotherThread(11, 0);
    frames(1);
    // The report for item 11 carries 0 coins; the 250 is taken from the player's own coins when
    // the purchase is applied.
    EXPECT_EQ(coins(), before - 250);
    EXPECT_TRUE(round->getGameLayer()->isPassionMode());
    // The table belongs to a singleton that this fixture's own teardown does not drop, so the
    // price is put back to 0 by hand.
    JsonDataUtil::getInstance()->m_roomModelConfig.m_datas[1].passion = 0;
}

TEST_F(GamePurchaseTest, ScreenBombOfferGoesThroughTheTestStoreToTheBomb) {
    launch();
    FishGameScene* round = startRound();
    ASSERT_NE(round, nullptr);
    // In Ask mode the test store opens a layer and waits, which lets the test take its picture and
    // approve by hand.
    TestStoreLayer::setMode(TestStoreMode::Ask);
    round->getGameLayer()->LackMoneyGoScreenBoom();
    auto* dialog = dynamic_cast<FishPayLayer*>(round->getChildByTag(8));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getPrice(), 8);
    frames(30);
    screenshot("bridge_pay_dialog.png");

    dialog->PayCallBack();
    auto* store = dynamic_cast<TestStoreLayer*>(round->getChildByTag(TestStoreLayer::kTag));
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getPurchase().item, 12);
    frames(2);
    screenshot("bridge_test_store.png");

    // A count other than 0 is set first; without it the check for 0 below could pass even if the
    // bomb had done nothing.
    PlayerOperateManager::getInstance()->setPlayerEffectTimes(3);
    store->ApproveCallBack();
    frames(1);
    EXPECT_EQ(PlayerOperateManager::getInstance()->getPlayerEffectTimes(), 0) << "the bomb was applied";
    EXPECT_EQ(round->getChildByTag(TestStoreLayer::kTag), nullptr);
}

} // namespace
