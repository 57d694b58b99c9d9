// Payment reports from many threads at once while the game thread runs frames and spends coins:
// every report must be credited exactly once, none lost, and (under ThreadSanitizer) no race.
#include "BridgeFixture.h"

#include "platform/BridgeUtils.h"

#include <atomic>
#include <thread>

using namespace bridgetest;

namespace {

class PaymentStressTest : public BridgeFixture {};

TEST_F(PaymentStressTest, ReportsFromEightThreadsAreEachCreditedOnce)
{
    constexpr int kThreads = 8, kReports = 1000;
    struct Seen : MsgReceiver {
        std::vector<int> lastOfThread = std::vector<int>(kThreads, -1);
        int count = 0, outOfOrder = 0;
        void didGetHttpData(BaseHttpObject* e)
        {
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

    int64_t expectedCredit = 0;
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kReports; ++i)
            if (i % 2 == 0) // even reports are coin packs, odd ones gifts
                expectedCredit += t * 10000 + i;

    const int64_t start = coins();
    std::atomic<int> running{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &running] {
            char order[32];
            for (int i = 0; i < kReports; ++i) {
                std::snprintf(order, sizeof order, "mall_order%d_%d", t, i);
                BridgeUtils::getInstance()->reportPaid(order, t * 10000 + i, i % 2 == 0 ? 1 + t : 10 + t % 5, 6);
            }
            --running;
        });
    }
    // The game thread meanwhile: frames, and a shot's cost every frame, as in a round.
    int64_t spent = 0;
    while (running > 0 || CommonMsgHandler::sharedMsgHandler()->pendingEventCount() > 0) {
        PlayerInfoManager::getInstance()->getPlayerInfo()->coins -= 1;
        ++spent;
        frames(1);
    }
    for (auto& t : threads)
        t.join();
    frames(1);

    EXPECT_EQ(seen.count, kThreads * kReports);
    EXPECT_EQ(seen.outOfOrder, 0);
    EXPECT_EQ(coins(), start + expectedCredit - spent);
    PlayerInfoManager::getInstance()->loadDataFromFile();
    EXPECT_EQ(coins(), start + expectedCredit - spent) << "the save file holds the last credit";
}

} // namespace
