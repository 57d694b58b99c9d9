// Payment reports from many threads at once while the game thread runs frames and spends coins:
// every issued order is credited exactly once, a hammered order once only, none lost, and (under
// ThreadSanitizer) no race.
#include "BridgeFixture.h"

#include "platform/BridgeUtils.h"
#include "player/CoinLedger.h"

#include <atomic>
#include <thread>

using namespace bridgetest;

namespace {

class PaymentStressTest : public BridgeFixture {
protected:
    /// Runs `report(thread, i)` for i < n on each of `threads` threads while the game thread
    /// shoots (a coin a shot, while there are coins) and runs a frame at a time; returns the coins spent.
    template <class Report> int64_t race(int threads, int n, Report report) {
        std::atomic<int> running{threads};
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([t, n, &running, &report] {
                for (int i = 0; i < n; ++i)
                    report(t, i);
                --running;
            });
        int64_t spent = 0;
        while (running > 0 || CommonMsgHandler::sharedMsgHandler()->pendingEventCount() > 0) {
            if (coinledger::payShot(1, 1))
                ++spent;
            frames(1);
        }
        for (auto& w : workers)
            w.join();
        frames(1);
        return spent;
    }
};

TEST_F(PaymentStressTest, OneOrderReportedByEightThreadsIsCreditedOnce) {
    constexpr int kThreads = 8, kReports = 500;
    EventLog paid;
    CommonMsgHandler::sharedMsgHandler()->connect(&paid, &EventLog::didGetHttpData);
    const std::string order = issued(1, 1000, 10);
    const int64_t start = coins();
    const int64_t spent = race(kThreads, kReports, [&order](int, int) {
        BridgeUtils::getInstance()->reportPaid(order.c_str(), 1000, 1, 10);
    });
    EXPECT_EQ(paid.seen.size(), 1u);
    EXPECT_EQ(coins(), start + 1000 - spent);
    // The 3999 repeats are noted at doubling counts, not one line each.
    const std::string log = analytics();
    std::size_t refusals = 0;
    for (std::size_t at = log.find("chargeRefused"); at != std::string::npos;
         at = log.find("chargeRefused", at + 1))
        ++refusals;
    EXPECT_GE(refusals, 1u);
    EXPECT_LE(refusals, 12u * kThreads);
    // Shots after the credit are not saved at once: the save lies between the two.
    PlayerInfoManager::getInstance()->loadDataFromFile();
    EXPECT_GE(coins(), start + 1000 - spent) << "the save file holds the credit";
    EXPECT_LE(coins(), start + 1000);
}

TEST_F(PaymentStressTest, ReportsOfManyOrdersFromEightThreadsAreEachCreditedOnceInOrder) {
    constexpr int kThreads = 8, kOrders = 25;
    struct Seen : MsgReceiver {
        std::vector<int> lastOfThread = std::vector<int>(kThreads, -1);
        int count = 0, outOfOrder = 0;
        void didGetHttpData(BaseHttpObject* e) {
            if (e->code != BaseHttpObject::CODE_PAY_SUCCESS)
                return;
            ++count;
            // The coins carry (thread, sequence): a thread's reports must arrive in its order.
            const int thread = e->amount / 10000, seq = e->amount % 10000;
            if (seq <= lastOfThread[thread])
                ++outOfOrder;
            lastOfThread[thread] = seq;
        }
    } seen;
    CommonMsgHandler::sharedMsgHandler()->connect(&seen, &Seen::didGetHttpData);

    // Even orders are coin packs, odd ones gifts (whose coins only travel in the event).
    std::vector<std::vector<std::string>> orders(kThreads);
    int64_t expectedCredit = 0;
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kOrders; ++i) {
            orders[t].push_back(issued(i % 2 == 0 ? 1 + t : 10 + t % 5, t * 10000 + i));
            if (i % 2 == 0)
                expectedCredit += t * 10000 + i;
        }
    const int64_t start = coins();
    const int64_t spent = race(kThreads, kOrders, [&orders](int t, int i) {
        const int item = i % 2 == 0 ? 1 + t : 10 + t % 5;
        BridgeUtils::getInstance()->reportPaid(orders[t][i].c_str(), t * 10000 + i, item, 6);
        BridgeUtils::getInstance()->reportPaid(orders[t][i].c_str(), t * 10000 + i, item, 6); // a repeat
    });

    EXPECT_EQ(seen.count, kThreads * kOrders);
    EXPECT_EQ(seen.outOfOrder, 0);
    EXPECT_EQ(coins(), start + expectedCredit - spent);
    PlayerInfoManager::getInstance()->loadDataFromFile();
    EXPECT_GE(coins(), start + expectedCredit - spent) << "the save file holds every credit";
    EXPECT_LE(coins(), start + expectedCredit);
}

} // namespace
