// Every coin movement reaches the round's ledger, and the total never leaves 0..INT64_MAX.
#include <gtest/gtest.h>

#include <limits>

#include "Game/RoundStats.h"
#include "player/CoinLedger.h"
#include "player/PlayerInfoManager.h"

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

class CoinLedgerTest : public ::testing::Test {
protected:
    void SetUp() override { RoundStats::get() = RoundStats(); }
    void TearDown() override {
        RoundStats::get() = RoundStats();
        PlayerInfoManager::DesToryUserInfoManager();
    }
    int64_t& coins() { return PlayerInfoManager::getInstance()->getPlayerInfo()->coins; }
    void begin(int64_t start) {
        coins() = start;
        RoundStats::get().begin(start);
    }
    int64_t error() { return RoundStats::get().ledgerError(coins()); }
};

TEST_F(CoinLedgerTest, AddAppliesAndRecordsOnlyWhatStaysInRange) {
    struct Case {
        int64_t start, amount, end;
    } cases[] = {
        {100, 2000, 2100},
        {2000, -2000, 0},
        {100, -2000, 0},      // a price above the coins takes what there is
        {kMax - 5, 10, kMax}, // saturates instead of wrapping to a negative total
        {kMax, kMax, kMax},
        {-300, 50, 50}, // a negative total is put right first, as a movement of its own
        {0, std::numeric_limits<int64_t>::min(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        SCOPED_TRACE(c.amount);
        begin(c.start);
        const int64_t applied = coinledger::add(c.amount, "test");
        EXPECT_EQ(coins(), c.end);
        EXPECT_EQ(applied, c.end - (c.start < 0 ? 0 : c.start));
        EXPECT_EQ(error(), 0);
    }
}

TEST_F(CoinLedgerTest, ShotsCatchesAndTrackedRulesBalance) {
    begin(1000);
    EXPECT_TRUE(coinledger::payShot(400, 2));
    EXPECT_TRUE(coinledger::payShot(600, 2));
    EXPECT_FALSE(coinledger::payShot(1, 2)) << "not enough coins: nothing moves";
    EXPECT_EQ(RoundStats::get().shots(), 2);
    coinledger::win(250, 1003, CatchSource::Net, 2);
    const int result = coinledger::track("rule", [this] {
        coins() += 75;
        return 7;
    });
    EXPECT_EQ(result, 7);
    coinledger::track("rule", [this] { coins() -= 10000; }); // a rule that overshoots stops at 0
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(error(), 0);
    EXPECT_EQ(RoundStats::get().grants().at("rule"), 75 - 325);
}

} // namespace
