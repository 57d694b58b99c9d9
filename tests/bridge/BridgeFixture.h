#pragma once
// The bridge under test: a Java side that records every call, a scratch writable folder with the
// shipped resource tree, the shared event queue and the player record, all fresh per test.
#include "../Game/ScratchFiles.h"
#include "../engine/EngineFixture.h"

#include "engine/host/EngineHost.h"
#include "engine/io/FileUtils.h"
#include "platform/Analytics.h"
#include "platform/BridgeUtils.h"
#include "platform/CommonMsgHandler.h"
#include "platform/JavaSide.h"
#include "platform/PendingOrders.h"
#include "player/PlayerInfoManager.h"
#include "ui/TestStoreLayer.h"

#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace bridgetest {

struct JavaCall {
    std::string cls, method, signature;
    std::vector<JavaArg> args;
};

/// Knows the methods it is given; records calls; answers String methods with `answer`.
class RecordingJavaSide : public JavaSide {
public:
    std::vector<std::string> known; // "class.method signature"
    std::vector<JavaCall> calls;
    std::string answer;

    static std::string key(const std::string& c, const std::string& m, const std::string& s) {
        return c + "." + m + " " + s;
    }
    bool hasStaticMethod(const std::string& c, const std::string& m, const std::string& s) override {
        for (const auto& k : known)
            if (k == key(c, m, s))
                return true;
        return false;
    }
    bool callStaticVoid(const std::string& c, const std::string& m, const std::string& s,
                        const std::vector<JavaArg>& args) override {
        if (!hasStaticMethod(c, m, s))
            return false;
        calls.push_back({c, m, s, args});
        return true;
    }
    bool callStaticString(const std::string& c, const std::string& m, const std::string& s,
                          std::string& out) override {
        if (!hasStaticMethod(c, m, s))
            return false;
        calls.push_back({c, m, s, {}});
        out = answer;
        return true;
    }
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class BridgeFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setResourceRoot(std::string(REEFSHOT_BINARY_DIR) + "/Resources");
        files->setWritablePath(scratch.path() + "/");
        files->setSearchPaths({"image", "image/game"});
        Analytics::setLogFile(scratch.path() + "/analytics.log");
        PlayerInfoManager::DesToryUserInfoManager();
        PlayerInfoManager::getInstance()->initPlayerInfo();
        // Whatever earlier tests left queued must not leak into this one.
        CommonMsgHandler::sharedMsgHandler()->dispatchEvents();
        BridgeUtils::getInstance()->attach();
        // Each test has a director of its own: the shared queue follows its frames.
        CommonMsgHandler::sharedMsgHandler()->attachToFrameLoop();
        java = std::make_shared<RecordingJavaSide>();
        JavaSide::install(java);
    }
    void TearDown() override {
        CommonMsgHandler::sharedMsgHandler()->dispatchEvents();
        JavaSide::install(nullptr);
        TestStoreLayer::setMode(TestStoreMode::Ask);
        PlayerInfoManager::DesToryUserInfoManager();
        Analytics::setLogFile("");
        EngineFixture::TearDown();
    }
    /// The whole game's engine on this test's director: a 1136 x 640 headless view, the offscreen
    /// renderer drawing every frame, silent audio; the clock stays where the fixture set it.
    void startHeadless() {
        eng::HostOptions options;
        options.width = 1136;
        options.height = 640;
        options.startMillis = eng::Clock::nowMillis();
        options.drawEveryFrame = true;
        std::string error;
        ASSERT_TRUE(eng::EngineHost::startHeadless(options, error)) << error;
    }
    int64_t coins() { return PlayerInfoManager::getInstance()->getPlayerInfo()->coins; }
    /// An order recorded as the bridge records a purchase it sends, without calling the Java side.
    std::string issued(int item, int coins, int price = 1) {
        const std::string id = BridgeUtils::getInstance()->newOrderId();
        EXPECT_TRUE(PendingOrders::getInstance()->issue(id, item, coins, price));
        return id;
    }
    std::string analytics() { return readFile(scratch.path() + "/analytics.log"); }
    std::string saveText() { return readFile(PlayerInfoManager::getInstance()->getSavePath()); }

    simtest::ScratchDir scratch;
    std::shared_ptr<RecordingJavaSide> java;
};

/// Notes every event it is handed.
struct EventLog : MsgReceiver {
    struct Seen {
        int code, index, amount;
        bool operator==(const Seen& o) const {
            return code == o.code && index == o.index && amount == o.amount;
        }
    };
    std::vector<Seen> seen;
    void didGetHttpData(BaseHttpObject* e) { seen.push_back({e->code, e->index, e->amount}); }
};

} // namespace bridgetest
