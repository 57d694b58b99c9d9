/*
 * Follows one catch through free functions, from the random draw to what the player earns. A draw
 * is scaled to a roll, the kill mode may change that roll, and a strict comparison with the fish's
 * probability decides the catch. Experience, energy, coins and the celebration are then checked on
 * their own, with plain numbers in and out, so no test depends on another.
 */
#include <gtest/gtest.h>

#include "Game/CatchRules.h"

using namespace catchrules;

TEST(CatchRules, RollCoversZeroToOneAndAHalf) {
    EXPECT_FLOAT_EQ(rollFromDraw(0), 0.f);
    EXPECT_FLOAT_EQ(rollFromDraw(1L << 30), 0.75f);
    // The top draw is the delicate one: 2^31 - 1 does not fit a float and rounds up to 2^31, which
    // would scale to exactly 1.5. A roll of 1.5 would then miss a fish whose probability is 1.5.
    EXPECT_LT(rollFromDraw((1L << 31) - 1), 1.5f);
}

TEST(CatchRules, ProbabilityAndKillModes) {
    struct Case {
        float roll;
        int64_t mode;
        int lookRate;
        float probability;
        bool caught;
        bool byBomb;
    } cases[] = {
        {0.74f, KillNone, 50, 0.75f, true, false},
        {0.75f, KillNone, 50, 0.75f, false, false}, // strictly below
        {1.49f, KillNone, 50, 1.5f, true, false},   // 1.5 or more always catches
        {0.0f, KillNone, 50, 0.f, false, false},    // 0 never
        {1.4f, KillBomb, 200, 0.01f, true, true},
        {1.4f, KillBomb, 200, 0.f, false, true}, // the bomb cannot beat a zero probability
        {1.4f, KillLaser, 29, 0.01f, true, false},
        {1.4f, KillLaser, 30, 0.01f, false, false}, // big fish are rolled normally
        {0.005f, KillLaser, 30, 0.01f, true, false},
    };
    for (const Case& c : cases) {
        // The kill mode must be applied before the comparison, since it works by changing the
        // roll. The byBomb flag is independent of the outcome: it stays true in the row where the
        // bomb fails against probability 0.
        const Roll r = applyKillMode(c.roll, c.mode, c.lookRate);
        EXPECT_EQ(isCaught(r.value, c.probability), c.caught)
            << "roll " << c.roll << " mode " << c.mode << " rate " << c.lookRate;
        EXPECT_EQ(r.byBomb, c.byBomb);
    }
}

TEST(CatchRules, HalfOfTheRollsCatchAThreeQuarterFish) {
    int caught = 0;
    const int n = 4096;
    // The step is 524288, so i = 2048 draws 2^30 and rolls exactly 0.75, which is a miss. Only 0
    // to 2047 catch, hence exactly n / 2.
    for (int i = 0; i < n; ++i) // evenly spread draws over the generator's range
        caught += isCaught(rollFromDraw(static_cast<long>((2147483648.0 / n) * i)), 0.75f);
    EXPECT_EQ(caught, n / 2);
}

TEST(CatchRules, ExperienceIsCappedFromLevelTen) {
    struct Case {
        int level, exp, gain, levels, need, expected;
    } cases[] = {
        {9, 480, 50, 30, 500, 530}, // below 10: the level rule takes care of it
        {10, 480, 50, 30, 500, 500}, {12, 500, 10, 30, 500, 500},
        {10, 100, 50, 30, 500, 150}, {31, 100, 50, 30, 500, 100}, // past the table: nothing added
        {30, 100, 50, 30, 500, 150},
    };
    for (const Case& c : cases)
        EXPECT_EQ(experienceAfterCatch(c.level, c.exp, c.gain, c.levels, c.need), c.expected)
            << "level " << c.level;
}

TEST(CatchRules, EnergyIsCappedAtOneHundredPerCatch) {
    EXPECT_EQ(energyAfterCatch(95, 10), 100);
    EXPECT_EQ(energyAfterCatch(50, 10), 60);
    EXPECT_EQ(energyAfterCatch(1000, 3), 100);      // after the energy purchase
    // Adding 3 to INT64_MAX would overflow a signed integer, which is undefined, so the cap has to
    // take effect without that sum.
    EXPECT_EQ(energyAfterCatch(INT64_MAX, 3), 100); // a save may hold any gauge
}

TEST(CatchRules, RewardAndCelebrationBands) {
    EXPECT_EQ(catchReward(5, 2), 100);
    EXPECT_EQ(catchReward(0, 9), 0);
    struct Band {
        int rate;
        const char* frame;
    } bands[] = {{9, nullptr},
                 {10, "text_niZhenBang.png"},
                 {29, "text_niZhenBang.png"},
                 {30, "text_taiXiLi.png"},
                 {99, "text_taiXiLi.png"},
                 {100, "text_niTianLa.png"},
                 {-5, nullptr}};
    for (const Band& b : bands) {
        const char* f = celebrationFrame(celebrationFor(b.rate));
        if (!b.frame)
            EXPECT_EQ(f, nullptr) << b.rate;
        else
            EXPECT_STREQ(f, b.frame) << b.rate;
    }
}
