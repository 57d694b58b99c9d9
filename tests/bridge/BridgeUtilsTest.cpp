#include "BridgeFixture.h"

#include "engine/audio/NullAudioEngine.h"
#include "platform/BridgeUtils.h"
#include "platform/jniUtil.h"
#include "player/PlayerInfoManager.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <thread>

#include <gmock/gmock.h>

using namespace bridgetest;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

class BridgeUtilsTest : public BridgeFixture {
protected:
    // The base SetUp comes first: it creates the Java side filled in here and dispatches events
    // left from earlier tests, which the event log connected at the end therefore does not see.
    void SetUp() override {
        BridgeFixture::SetUp();
        // The recorder refuses any method not in this list. The exit method is left out, so the
        // test that needs it adds it.
        java->known = {
            RecordingJavaSide::key(jniUtil::kPayClass, jniUtil::kPayMethod, jniUtil::kPaySignature),
            RecordingJavaSide::key(jniUtil::kDeviceClass, jniUtil::kDeviceMethod, jniUtil::kDeviceSignature),
            RecordingJavaSide::key(jniUtil::kAdClass, "PlayAd", "(Ljava/lang/String;)V"),
            RecordingJavaSide::key(jniUtil::kAdClass, "ShowBannerView", "()V")};
        CommonMsgHandler::sharedMsgHandler()->connect(&events, &EventLog::didGetHttpData);
    }
    EventLog events;
};

// Each row issues an order, reports it as paid and runs one frame. Coin packs raise the balance by
// their coins; the gift and the unknown item leave it alone but still finish their order and send
// their event.
TEST_F(BridgeUtilsTest, PaymentResultCreditsCoinPacksOnTheGameThreadAndQueuesTheEvent) {
    struct Case {
        int item, coins;
        int64_t credited;
    } cases[] = {
        {9, 5000, 5000}, // the last coin pack type
        {1, 1000, 1000},
        {12, 0, 0}, // a gift: the game scene grants it
        {99, 0, 0}, // unknown: only the coin display is refreshed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        events.seen.clear();
        const std::string order = issued(c.item, c.coins);
        const int64_t before = coins();
        BridgeUtils::getInstance()->reportPaid(order.c_str(), c.coins, c.item, 6);
        // reportPaid only queues the credit, so the balance must not move until a frame runs.
        EXPECT_EQ(coins(), before) << "credited before the game thread's dispatch";
        frames(1);
        EXPECT_EQ(coins(), before + c.credited);
        EXPECT_THAT(saveText(), HasSubstr(std::to_string(before + c.credited)));
        ASSERT_EQ(events.seen.size(), 1u);
        // The event carries the item type as its index and the coins as its amount.
        EXPECT_EQ(events.seen[0], (EventLog::Seen{10011, c.item, c.coins}));
        PendingOrders::Order stored;
        ASSERT_TRUE(PendingOrders::getInstance()->find(order, stored));
        // A finished order cannot be credited by a second report.
        EXPECT_EQ(stored.state, PendingOrders::State::Done);
    }
}

// One order stays open for item 1 with 1000 coins. The first rows name no issued order; the others
// name this one but disagree with it in item, coins or both.
TEST_F(BridgeUtilsTest, ReportsThatAreNotThePaymentOfAnIssuedOrderChangeNothing) {
    const std::string order = issued(1, 1000, 10);
    // 8 << 20 is 8388608 bytes, the length that the analytics log is expected to give in place of
    // the full id.
    const std::string huge(8u << 20, '7');
    struct Case {
        const char* what;
        const char* id;
        int coins, item;
    } cases[] = {
        {"never issued", "mall_order1", 1000, 1},
        {"null order", nullptr, 1000, 1},
        {"empty order", "", 1000, 1},
        {"8 M order id", huge.c_str(), 1000, 1},
        {"negative item", order.c_str(), 1000, -3},
        {"item zero", order.c_str(), 1000, 0},
        {"another item", order.c_str(), 0, 12},
        {"negative coins", order.c_str(), -5000, 1},
        {"more coins", order.c_str(), INT32_MAX, 1},
    };
    // This is a reference to the live log, so clearing it in each round leaves just the lines of
    // the current case.
    auto& lines = captureLog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        const int64_t before = coins();
        BridgeUtils::getInstance()->reportPaid(c.id, c.coins, c.item, 10);
        frames(2);
        EXPECT_EQ(coins(), before);
        EXPECT_TRUE(events.seen.empty());
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
            // The length limit makes sure that even the 8 MB id is shortened in the refusal
            // message.
            return l.find("payment report refused") != std::string::npos && l.size() < 300;
        }));
    }
    const std::string log = analytics();
    EXPECT_LT(log.size(), 8000u) << "order ids are cut before they reach the analytics log";
    // One line for each refused report, nine in all; issuing the order writes none.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), static_cast<long>(std::size(cases)));
    EXPECT_THAT(log, HasSubstr("(8388608 bytes)"));
    EXPECT_THAT(log, Not(HasSubstr("chargeSuccess")));

    // The order itself is still open: its real report is credited, once.
    BridgeUtils::getInstance()->reportPaid(order.c_str(), 1000, 1, 10);
    // Read after the report on purpose: the credit is still queued, so this is the balance before
    // it.
    const int64_t before = coins();
    frames(1);
    EXPECT_EQ(coins(), before + 1000);
    BridgeUtils::getInstance()->reportPaid(order.c_str(), 1000, 1, 10);
    frames(2);
    EXPECT_EQ(coins(), before + 1000) << "a repeated report";
    // Counts the whole test: the refused reports and the repeated one sent no event.
    EXPECT_EQ(events.seen.size(), 1u);
}

TEST_F(BridgeUtilsTest, ChargesReachAnalyticsAsOneJsonLineEach) {
    const std::string order = issued(1, 1000, 10);
    BridgeUtils::getInstance()->reportPaid(order.c_str(), 1000, 1, 10);
    // Read without running a frame, since both lines are written during the report itself and only
    // the credit waits.
    const std::string log = analytics();
    EXPECT_THAT(log,
                HasSubstr("{\"event\":\"chargeRequest\",\"orderId\":\"" + order +
                          "\",\"iapId\":\"单位为(分)\","
                          "\"currencyAmount\":10,\"currencyType\":\"欧元\",\"virtualCurrencyAmount\":1000,"
                          "\"paymentType\":\"ENGLISH_PAY\"}\n"));
    EXPECT_THAT(log, HasSubstr("{\"event\":\"chargeSuccess\",\"orderId\":\"" + order + "\"}\n"));
    // The request has to precede the success of the same order.
    EXPECT_LT(log.find("chargeRequest"), log.find("chargeSuccess"));
}

// Three reports are queued before a single frame, which must handle them one by one in the order
// they were posted.
TEST_F(BridgeUtilsTest, ReportsReachReceiversInPostingOrderAfterTheCredit) {
    // A receiver connected before the bridge still sees the coins already credited.
    struct Watcher : MsgReceiver {
        std::vector<int64_t> coinsSeen;
        void didGetHttpData(BaseHttpObject*) {
            coinsSeen.push_back(PlayerInfoManager::getInstance()->getPlayerInfo()->coins);
        }
    } watcher;
    CommonMsgHandler::sharedMsgHandler()->connect(&watcher, &Watcher::didGetHttpData);
    const int64_t start = coins();
    for (int item : {3, 12, 2}) {
        // Item 12 is the gift and brings no coins; items 3 and 2 bring 300 and 200.
        const int amount = item == 12 ? 0 : 100 * item;
        BridgeUtils::getInstance()->onChargeSuccess(issued(item, amount).c_str(), amount, item, 1);
    }
    frames(1);
    EXPECT_EQ(events.seen, (std::vector<EventLog::Seen>{{10011, 3, 300}, {10011, 12, 0}, {10011, 2, 200}}));
    // The credits are made event by event, not all at the start of the frame: the first event sees
    // only its own 300, the gift adds nothing, and the last one brings the total to 500.
    EXPECT_EQ(watcher.coinsSeen, (std::vector<int64_t>{start + 300, start + 300, start + 500}));
}

TEST_F(BridgeUtilsTest, PurchaseGoesToMIPayWithItsSixValues) {
    char order[] = "mall_order7", code[] = "30821012";
    BridgeUtils::getInstance()->MIMall(8, 12, 0, order, code, "Reef Bomb");
    ASSERT_EQ(java->calls.size(), 1u);
    const JavaCall& call = java->calls[0];
    EXPECT_EQ(call.cls, "com/zq/game/utils/JniCallJava");
    EXPECT_EQ(call.method, "MIPay");
    EXPECT_EQ(call.signature, "(IIILjava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    // The signature takes three ints and then three strings, so the first three arguments are read
    // from number and the rest from text.
    ASSERT_EQ(call.args.size(), 6u);
    EXPECT_EQ(call.args[0].number, 8);
    EXPECT_EQ(call.args[1].number, 12);
    EXPECT_EQ(call.args[2].number, 0);
    EXPECT_EQ(call.args[3].text, "mall_order7");
    EXPECT_EQ(call.args[4].text, "30821012");
    EXPECT_EQ(call.args[5].text, "Reef Bomb");
}

TEST_F(BridgeUtilsTest, MissingJavaMethodsAreLoggedAndSkipped) {
    // With no known methods every lookup fails, so the calls below must return normally without
    // reaching Java.
    java->known.clear();
    auto& lines = captureLog();
    char order[] = "o", code[] = "";
    BridgeUtils::getInstance()->MIMall(10, 1, 1000, order, code, "buy coins");
    BridgeUtils::getInstance()->CacheAd();
    EXPECT_EQ(BridgeUtils::getInstance()->getUniqueString(), "");
    EXPECT_TRUE(java->calls.empty());
    // One line for each of the three calls: the purchase, the ad caching and the device query.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "jni:此函数不存在"), 3);
    frames(2);
    EXPECT_TRUE(events.seen.empty()) << "a purchase that never started reports nothing";
}

TEST_F(BridgeUtilsTest, AdvertisementsPickTheirSignatureByArgument) {
    BridgeUtils::getInstance()->PlayAd("");
    BridgeUtils::getInstance()->ShowBannerView();
    ASSERT_EQ(java->calls.size(), 2u);
    EXPECT_EQ(java->calls[0].method, "PlayAd");
    EXPECT_EQ(java->calls[0].signature, "(Ljava/lang/String;)V");
    ASSERT_EQ(java->calls[0].args.size(), 1u);
    // An empty string is still an argument: it selects the signature with one String, while the
    // banner call without any argument uses "()V".
    EXPECT_TRUE(java->calls[0].args[0].isString);
    EXPECT_EQ(java->calls[0].args[0].text, "");
    EXPECT_EQ(java->calls[1].signature, "()V");
    EXPECT_TRUE(java->calls[1].args.empty());
    // A null first argument is turned down before it reaches Java, so the count stays at two.
    EXPECT_FALSE(jniUtil::CallJavaAd(nullptr, "x"));
    EXPECT_EQ(java->calls.size(), 2u);
}

TEST_F(BridgeUtilsTest, UniqueStringIsTheJavaSidesHardwareNumber) {
    // The recorder returns this text for a String method it knows; the device method is in the
    // list made by SetUp.
    java->answer = "0123-device";
    EXPECT_EQ(BridgeUtils::getInstance()->getUniqueString(), "0123-device");
}

TEST_F(BridgeUtilsTest, FocusAndQuitFromAnotherThreadActOnTheNextFrame) {
    // Writes down the order of the audio calls. The music overrides also call the base class, so
    // that its playing state stays correct.
    struct Audio : eng::NullAudioEngine {
        std::vector<std::string>* calls;
        explicit Audio(std::vector<std::string>* c) : calls(c) {
            // Music has to be playing before the focus is lost, because a regained focus resumes
            // only what the loss paused.
            playBackgroundMusic("audio/BGSound1.mp3", true);
        }
        void pauseBackgroundMusic() override {
            calls->push_back("pause music");
            NullAudioEngine::pauseBackgroundMusic();
        }
        void resumeBackgroundMusic() override {
            calls->push_back("resume music");
            NullAudioEngine::resumeBackgroundMusic();
        }
        void pauseAllEffects() override { calls->push_back("pause effects"); }
        void resumeAllEffects() override { calls->push_back("resume effects"); }
    };
    std::vector<std::string> calls;
    eng::AudioEngine::install(std::make_unique<Audio>(&calls));
    // The thread is joined before the checks, so all three reports are already posted. An empty
    // call list then shows that nothing acted on the reporting thread.
    std::thread([] {
        BridgeUtils::getInstance()->onWindowFocusChanged(false);
        BridgeUtils::getInstance()->onWindowFocusChanged(true);
        BridgeUtils::getInstance()->cancelUpdateVersion();
    }).join();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(director->isEnding());
    frames(1);
    // The loss and the gain arrive in the same frame and are both carried out in order; they do
    // not cancel each other out.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"pause music", "pause effects", "resume music", "resume effects"}));
    EXPECT_TRUE(director->isEnding());
    EXPECT_TRUE(events.seen.size() == 3 && events.seen[0].code != 10011) << "scenes see them and ignore them";
    // The engine holds a pointer to the local vector above, so it has to be destroyed before that
    // vector goes out of scope.
    eng::AudioEngine::destroyInstance();
}

// In the third row the first loss pauses the music and remembers that it was playing. The second
// loss finds it already silent and must not overwrite that, or the gain would leave the game
// without music.
TEST_F(BridgeUtilsTest, RegainedFocusResumesOnlyTheMusicTheLossPaused) {
    struct Case {
        const char* name;
        bool playerPausedMusic;
        std::vector<bool> focus; // what the Java side reports, in order
        bool playingAfter;
    } cases[] = {
        {"playing music pauses and comes back", false, {false, true}, true},
        {"music the player paused stays paused", true, {false, true}, false},
        {"a second loss does not forget the music was playing", false, {false, false, true}, true},
        {"a gain without a loss resumes nothing", true, {true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each row keeps the pause state of the previous one out of the next.
        eng::AudioEngine::install(std::make_unique<eng::NullAudioEngine>());
        eng::AudioEngine* audio = eng::AudioEngine::getInstance();
        audio->playBackgroundMusic("audio/BGSound1.mp3", true);
        if (c.playerPausedMusic)
            audio->pauseBackgroundMusic();
        for (bool hasFocus : c.focus) {
            BridgeUtils::getInstance()->onWindowFocusChanged(hasFocus);
            // One frame per report, so that each focus change has taken effect before it is
            // checked and before the next one is posted.
            frames(1);
            if (!hasFocus) {
                EXPECT_FALSE(audio->isBackgroundMusicPlaying())
                    << "no music while the game is in the background";
            }
        }
        EXPECT_EQ(audio->isBackgroundMusicPlaying(), c.playingAfter);
    }
    eng::AudioEngine::destroyInstance();
}

TEST_F(BridgeUtilsTest, ExitToLoginSavesEndsTheLoopAndAsksJavaToFinish) {
    // Not among the methods listed in SetUp; without it the recorder would refuse the call and the
    // count below would be 0.
    java->known.push_back(
        RecordingJavaSide::key(jniUtil::kExitClass, jniUtil::kExitMethod, jniUtil::kExitSignature));
    PlayerInfoManager::getInstance()->getPlayerInfo()->coins = 4321; // not saved yet
    BridgeUtils::getInstance()->exitToLogin();
    // No frame is run here: saving, ending the loop and calling Java all happen within exitToLogin
    // itself.
    EXPECT_THAT(saveText(), HasSubstr("\"coins\":4321"));
    EXPECT_TRUE(director->isEnding());
    ASSERT_EQ(java->calls.size(), 1u);
    EXPECT_EQ(java->calls[0].cls + "." + java->calls[0].method, "com/zq/game/utils/GameExit.finishGame");
}

// Leaving must not save a record that was never read, as its blank values would replace the 4321
// coins in the file.
TEST_F(BridgeUtilsTest, ExitBeforeTheRecordIsReadKeepsTheSaveFile) {
    const std::string path = PlayerInfoManager::getInstance()->getSavePath();
    PlayerInfoManager::getInstance()->getPlayerInfo()->coins = 4321;
    // Puts the 4321 coins into the file before the manager is destroyed and created anew without
    // initPlayerInfo().
    PlayerInfoManager::getInstance()->setUserInfo();
    PlayerInfoManager::DesToryUserInfoManager();
    PlayerInfoManager::getInstance(); // a blank record, as on the title scene before loading
    BridgeUtils::getInstance()->exitToLogin();
    EXPECT_THAT(readFile(path), HasSubstr("\"coins\":4321"));
    EXPECT_TRUE(director->isEnding());
}

} // namespace
