// The balance figures of the round summary: only nets count towards a cannon's return, and the
// lines keep the shape the balance runner (tools/balance) reads.
#include <gtest/gtest.h>

#include "Game/RoundStats.h"

// Each kind of call feeds its own totals and no other: shot() the cannon's cost, netOpened() and
// netTouched() the net counts, won() the coins by source.
TEST(RoundStatsBalance, OnlyNetCatchesCountForTheCannonAndTheKind) {
    RoundStats s;
    s.begin(1000);
    // The cost comes first, the cannon second: 20 + 20 + 70 = 110 coins, the amount taken off in
    // the ledger check below.
    s.shot(20, 2);
    s.shot(20, 2);
    s.shot(70, 7);
    s.netOpened(2);
    s.netOpened(2);
    s.netTouched(2, 1003);
    s.netTouched(2, 1003);
    s.netTouched(2, 1016);
    s.won(100, 1003, CatchSource::Net, 2);
    s.won(900, 1016, CatchSource::Bomb, 2);
    // Kind 1005 is caught without a net ever touching it, so it must get no entry among the kinds
    // at all.
    s.won(300, 1005, CatchSource::Beam, 7);

    // Every coin still reaches the ledger.
    EXPECT_EQ(s.wonCoins(), 1300);
    EXPECT_EQ(s.ledgerError(1000 - 110 + 1300), 0);

    EXPECT_EQ(s.wonBy(CatchSource::Net), 100);
    EXPECT_EQ(s.wonBy(CatchSource::Bomb), 900);
    EXPECT_EQ(s.wonBy(CatchSource::Beam), 300);
    const RoundStats::Cannon& two = s.cannons().at(2);
    EXPECT_EQ(two.shots, 2);
    EXPECT_EQ(two.spent, 40);
    EXPECT_EQ(two.nets, 2);
    EXPECT_EQ(two.touches, 3);
    EXPECT_EQ(two.won, 100);
    EXPECT_EQ(s.cannons().at(7).won, 0) << "the beam's catch is no return of cannon 7's nets";
    EXPECT_EQ(s.kinds().at(1003).touched, 2);
    EXPECT_EQ(s.kinds().at(1003).caught, 1);
    EXPECT_EQ(s.kinds().at(1016).caught, 0) << "a bombed fish is no catch of a net";
    EXPECT_EQ(s.kinds().count(1005), 0u);

    const std::string text = s.summary(2190, 1, 0);
    // The line break on both sides makes each search match a whole line, so a total of 13000 could
    // not pass for 1300.
    for (const char* line :
         {"\nwon by: nets 100 bombs 900 beam 300\n",
          "\ncannon 2: shots 2 spent 40 nets 2 touches 3 won 100\n",
          "\ncannon 7: shots 1 spent 70 nets 0 touches 0 won 0\n", "\nkind 1003: touched 2 caught 1\n",
          "\nkind 1016: touched 1 caught 0\n", "\ncoins won: 1300\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "missing from\n" << text;
}
