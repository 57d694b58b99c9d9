/*
 * Checks the millisecond and second clocks against simulated and real time, and the pattern search
 * against matching, broken and over-long input.
 */
#include <gtest/gtest.h>

#include "player/CommonGlobal.h"

#include "engine/runtime/Clock.h"

#include <string>

TEST(CommonGlobal, ServerTimeIsTheSameClockInMilliseconds) {
    eng::Clock::useSimulated(1700000000999);
    CommonGlobal* g = CommonGlobal::getInstance();
    EXPECT_EQ(g->getServerTime(), 1700000000999);
    EXPECT_EQ(g->getSystemTime(), 1700000000);
    // Two milliseconds carry the time from 999 past the second: 1700000000999 becomes
    // 1700000001001, and the seconds, cut off and not rounded, go up by one.
    eng::Clock::advance(0.002);
    EXPECT_EQ(g->getServerTime(), 1700000001001);
    EXPECT_EQ(g->getSystemTime(), 1700000001);
    eng::Clock::useReal();
    const int64_t ms = g->getServerTime();
    const int64_t s = g->getSystemTime();
    EXPECT_GE(ms - s * 1000, 0);
    EXPECT_LT(ms - s * 1000, 1000 + 50); // the two reads may straddle a second
}

TEST(CommonGlobal, RegexPatternMatchesFishGroupsOnly) {
    CommonGlobal* g = CommonGlobal::getInstance();
    const std::string fish = "^[1-9][0-9][0-9][0-9]$";
    struct Case {
        std::string text;
        bool match;
    } cases[] = {{"1001", true}, {"9999", true}, {"0999", false}, {"10001", false},
                 {"net", false}, {"", false},    {"10010", false}};
    for (const Case& c : cases)
        EXPECT_EQ(g->regexPattern(c.text, fish), c.match) << c.text;
    EXPECT_FALSE(g->regexPattern("abc", "([unclosed"));
    EXPECT_TRUE(g->regexPattern("abc", "b")); // a new pattern after a broken one compiles again
    // Only the first 254 bytes are looked at.
    EXPECT_TRUE(g->regexPattern(std::string(253, 'a') + "b", "b"));
    // Here the b is byte 255, just outside the part searched; with 253 letters before it, it was
    // byte 254 and still found.
    EXPECT_FALSE(g->regexPattern(std::string(254, 'a') + "b", "b"));
}
