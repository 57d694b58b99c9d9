// A player buying coin packs while the settings change, killed (SIGKILL) at random moments: the save,
// the settings and the order book are each the old file or the new one, whole, and after the next
// start every paid order has been credited exactly once.
#include "BridgeFixture.h"

#include "engine/io/UserDefault.h"

#include <csignal>
#include <random>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace bridgetest;

namespace {

constexpr int kPackCoins = 10;
constexpr int64_t kFirstOrder = 1700000000000;

std::string orderId(int64_t n) { return "mall_order" + std::to_string(kFirstOrder + n); }

class PaymentCrashTest : public BridgeFixture {
protected:
    /// What the next process does at start: the record, the settings and the orders read back, and
    /// the credit of any order left paid.
    void restart() {
        PlayerInfoManager::DesToryUserInfoManager();
        PlayerInfoManager::getInstance()->initPlayerInfo();
        eng::UserDefault::destroyInstance();
        PendingOrders::getInstance()->open("");
        BridgeUtils::getInstance()->attach();
        CommonMsgHandler::sharedMsgHandler()->dispatchEvents();
        simtest::waitForSaves();
    }
    /// The child: buys packs one after another, each paid by the service and credited, with a
    /// setting changed between them, until it is killed.
    [[noreturn]] void buyUntilKilled(int64_t first, int startedFd) {
        for (int64_t n = first;; ++n) {
            PendingOrders::getInstance()->issue(orderId(n), 1, kPackCoins, 1);
            BridgeUtils::getInstance()->onChargeSuccess(orderId(n).c_str(), kPackCoins, 1, 1);
            CommonMsgHandler::sharedMsgHandler()->dispatchEvents();
            eng::UserDefault::getInstance()->setIntegerForKey("bought", static_cast<int>(n));
            eng::UserDefault::getInstance()->flush();
            if (n == first)
                (void)!write(startedFd, "s", 1);
        }
    }
};

TEST_F(PaymentCrashTest, AKillAtAnyMomentNeverPaysAnOrderTwiceNorLosesAPaidOne) {
    simtest::LogCapture quiet; // the child's lines are not wanted
    restart();
    const int64_t startCoins = coins();
    std::set<int64_t> credited; // every order seen done, across rounds (done ones are pruned later)
    std::mt19937 rng(777);
    int64_t next = 0;
    int lastBought = -1;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            buyUntilKilled(next, started[1]);
        close(started[1]);
        char byte = 0;
        ASSERT_EQ(read(started[0], &byte, 1), 1);
        close(started[0]);
        usleep(std::uniform_int_distribution<int>(0, 6000)(rng));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        // Whole files only: a damaged one would be kept aside as .damaged at the restart.
        restart();
        struct stat st {};
        for (const char* name :
             {"/msg/msg.json.damaged", "/msg/orders.json.damaged", "/UserDefault.xml.damaged"})
            ASSERT_NE(stat((scratch.path() + name).c_str(), &st), 0) << name << " was damaged";
        const int bought = eng::UserDefault::getInstance()->getIntegerForKey("bought", -1);
        EXPECT_GE(bought, lastBought) << "the settings went back to an older file";
        lastBought = bought;

        // Every order the child touched is done (paid and credited) or still issued (never paid).
        int64_t highest = next;
        for (int64_t n = next; n < next + 5000; ++n) {
            PendingOrders::Order o;
            if (!PendingOrders::getInstance()->find(orderId(n), o))
                continue;
            highest = n + 1;
            ASSERT_TRUE(o.state == PendingOrders::State::Done || o.state == PendingOrders::State::Issued)
                << orderId(n) << " left between paid and done after the restart";
            if (o.state == PendingOrders::State::Done)
                credited.insert(n);
        }
        ASSERT_EQ(coins(), startCoins + kPackCoins * static_cast<int64_t>(credited.size()))
            << "the coins are not the credited orders' (paid twice, or one lost)";
        next = highest;
    }
    EXPECT_GT(credited.size(), 0u) << "no purchase got through; the test proved nothing";
}

} // namespace
