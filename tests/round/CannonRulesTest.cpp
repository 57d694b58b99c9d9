/*
 * Checks the cannon rules as plain calls on numbers, with no scene behind them. Rules that spend
 * or pay take the balance by reference, so a test keeps energy or coins in a local variable and
 * checks both the answer and what is left. Many cases sit on the two sides of a limit, so a
 * changed comparison shows up at once.
 */
#include <gtest/gtest.h>

#include "Game/CannonRules.h"

using namespace cannon;

TEST(CannonRules, ChoiceStartsOnTheSecondCannonAndWrapsBothWays) {
    BatteryChoice c;
    c.setValid({1, 2, 3});
    EXPECT_EQ(c.id(), 2);
    c.previous();
    EXPECT_EQ(c.id(), 1);
    // Index 0 steps back to the last index, 2, which holds id 3; next then wraps from there to
    // index 0.
    c.previous();
    EXPECT_EQ(c.id(), 3);
    c.next();
    EXPECT_EQ(c.id(), 1);

    BatteryChoice one;
    one.setValid({7}); // index 1 lies outside: no cannon until an arrow is pressed
    EXPECT_EQ(one.id(), 0);
    one.next();
    EXPECT_EQ(one.id(), 7);

    BatteryChoice none;
    none.setValid({});
    // With an empty list there is nothing to wrap around, so the index must stay 0 and the id 0.
    none.next();
    EXPECT_EQ(none.id(), 0);
    EXPECT_EQ(none.index(), 0);
}

TEST(CannonRules, AimRotation) {
    EXPECT_NEAR(aimRotation(480, 0, 480, 300, 5.f), 0.f, 1e-4); // straight up
    EXPECT_NEAR(aimRotation(480, 0, 700, 0, 5.f), 90.f, 1e-4);  // level, to the right
    // Angles run clockwise from straight up and stay positive, so left is 270 and not -90.
    EXPECT_NEAR(aimRotation(480, 0, 200, 0, 5.f), 270.f, 1e-4); // level, to the left
    EXPECT_NEAR(aimRotation(480, 0, 580, 100, 5.f), 45.f, 1e-4);
    EXPECT_FLOAT_EQ(aimRotation(480, 0, 480, 0, 5.f), 5.f); // on the pivot: unchanged
}

TEST(CannonRules, EnergyGaugeView) {
    struct Case {
        int64_t energy;
        bool prompt, super;
    } cases[] = {{0, false, false},   {1, true, false},    {100, true, false}, {799, true, false},
                 {800, false, false}, {999, false, false}, {1000, false, true}};
    for (const Case& c : cases) {
        GaugeView v = gaugeFor(c.energy);
        EXPECT_EQ(v.chargePrompt, c.prompt) << c.energy;
        EXPECT_EQ(v.startSuper, c.super) << c.energy;
    }
    EXPECT_FLOAT_EQ(gaugeFor(0).barScale, 0.f);
}

TEST(CannonRules, SuperBeamDrainsInFourTicksFromOneHundred) {
    int64_t e = kSuperStartEnergy;
    std::vector<int64_t> seen;
    int ticks = 0;
    bool done = false;
    // The limit of 10 lets a drain that never reports its end fail the test instead of hanging it.
    while (!done && ticks < 10) {
        done = drainSuperEnergy(e);
        seen.push_back(e);
        ++ticks;
    }
    EXPECT_EQ(ticks, 4);
    // Each tick takes 30; the last would bring 10 to -20, so it stops at 0 and reports the end.
    EXPECT_EQ(seen, (std::vector<int64_t>{70, 40, 10, 0}));
}

TEST(CannonRules, TricklePaysTenCoinsEverySixtyFramesAndCountsDownRoundTheClock) {
    CoinTrickle t;
    int32_t countdown = 60;
    int64_t coins = 50;
    std::vector<int32_t> shown;
    // 3720 frames make 62 payments, enough to take the countdown past 0 and show it starting
    // again.
    for (int f = 1; f <= 62 * 60; ++f)
        if (t.frame(countdown, coins))
            shown.push_back(countdown);
    ASSERT_EQ(shown.size(), 62u);
    EXPECT_EQ(shown[0], 59);
    EXPECT_EQ(shown[58], 1);
    EXPECT_EQ(shown[59], 0);
    EXPECT_EQ(shown[60], 60); // -1 wraps to 60
    EXPECT_EQ(shown[61], 59);
    EXPECT_EQ(coins, 50 + 62 * 10);
}

TEST(CannonRules, SubsidyAndTrickleThresholds) {
    EXPECT_TRUE(trickleRuns(100));
    EXPECT_FALSE(trickleRuns(101));
    EXPECT_TRUE(trickleRuns(0));
    EXPECT_EQ(subsidyButtonFor(499, 0), SubsidyButton::Show);
    EXPECT_EQ(subsidyButtonFor(500, 0), SubsidyButton::Hide);
    // An empty gauge must scale to exactly 0.
    EXPECT_EQ(subsidyButtonFor(499, 1), SubsidyButton::Leave);
    EXPECT_EQ(subsidyButtonFor(10000, 1), SubsidyButton::Hide);
}

TEST(CannonRules, ShotCooldownAndCoinEdge) {
    EXPECT_FALSE(shotAllowed(0.3f, 0.3f, 20.f, 0)); // strictly more than the cooldown
    EXPECT_TRUE(shotAllowed(0.31f, 0.3f, 20.f, 0));
    // The fourth argument must stay below the third: 19 passes against 20, 20 does not.
    EXPECT_FALSE(shotAllowed(1.f, 0.3f, 20.f, 20));
    EXPECT_TRUE(shotAllowed(1.f, 0.3f, 20.f, 19));

    int64_t coins = 20;
    EXPECT_EQ(chargeShot(coins, 20), Charge::Charged);
    EXPECT_EQ(coins, 0);
    coins = 19;
    EXPECT_EQ(chargeShot(coins, 20), Charge::NotEnoughCoins);
    // A refused shot leaves the balance untouched, so coins cannot go below 0 here.
    EXPECT_EQ(coins, 19);
    coins = 0;
    EXPECT_EQ(chargeShot(coins, 0), Charge::Charged); // cannon 0 is free (and fires nothing)
    EXPECT_EQ(shotCost(10, 3), 30);
}
