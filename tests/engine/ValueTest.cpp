/*
 * Covers the loosely typed value and the clock. A value can be read as any type and yields a
 * default where no conversion fits, and a changed copy leaves its source alone. The simulated
 * clock keeps wall time and monotonic time apart.
 */
#include "engine/base/Value.h"
#include "engine/runtime/Clock.h"

#include <gtest/gtest.h>

using eng::Value;

namespace {

TEST(Value, ConversionsNeverFailAndFallBackToDefaults) {
    struct Case {
        const char* name;
        Value v;
        int asInt;
        double asDouble;
        bool asBool;
        std::string asString;
    } cases[] = {
        {"null", Value(), 0, 0.0, false, ""},
        {"true", Value(true), 1, 1.0, true, "true"},
        {"integer", Value(int64_t{-42}), -42, -42.0, true, "-42"},
        {"real", Value(2.75), 2, 2.75, true, "2.75"},
        {"numeric string", Value("17"), 17, 17.0, true, "17"},
        {"real string", Value("3.5"), 3, 3.5, true, "3.5"},
        {"word", Value("fish"), 0, 0.0, false, "fish"},
        {"string true", Value("true"), 1, 1.0, true, "true"},
        {"map", Value(eng::ValueMap{{"a", Value(1)}}), 0, 0.0, false, ""},
    };
    // Reals are cut toward zero, so 2.75 and "3.5" read as 2 and 3. The word "fish" reads as 0 and
    // false, but "true" reads as 1.
    for (const Case& c : cases) {
        EXPECT_EQ(c.v.asInt(), c.asInt) << c.name;
        EXPECT_DOUBLE_EQ(c.v.asDouble(), c.asDouble) << c.name;
        EXPECT_EQ(c.v.asBool(), c.asBool) << c.name;
        EXPECT_EQ(c.v.asString(), c.asString) << c.name;
    }
    // Asking for the wrong kind of container gives an empty one.
    EXPECT_TRUE(Value(3).asValueMap().empty());
    EXPECT_TRUE(Value("x").asValueVector().empty());
}

TEST(Value, CopiesAreIndependentOnceChanged) {
    Value a(eng::ValueMap{{"k", Value(1)}});
    Value b = a;
    // Writing through b must separate it from a, whether or not the two shared storage until now.
    b.asValueMap()["k"] = Value(2);
    EXPECT_EQ(a.asValueMap().at("k").asInt(), 1);
    EXPECT_EQ(b.asValueMap().at("k").asInt(), 2);
}

TEST(Clock, SettingTheSimulatedWallClockLeavesTheMonotonicClockRunningForward) {
    eng::Clock::useSimulated(5000);
    const double start = eng::Clock::monotonicSeconds();
    eng::Clock::advance(1.5);
    eng::Clock::setMillis(100);
    eng::Clock::advance(0.5);
    // Wall time goes from 5000 to 6500, is set to 100, then reaches 600. Monotonic time only adds
    // 1.5 and 0.5.
    EXPECT_EQ(eng::Clock::nowMillis(), 600);
    EXPECT_NEAR(eng::Clock::monotonicSeconds() - start, 2.0, 1e-9);
    EXPECT_FLOAT_EQ(eng::Clock::tickFrame(0.25), 0.25f);
    // The frame step of 0.25 s moved the wall clock from 600 to 850.
    EXPECT_EQ(eng::Clock::nowMillis(), 850);
    // The clock is global, so the real one is put back for other tests.
    eng::Clock::useReal();
    EXPECT_GT(eng::Clock::nowMillis(), 1'600'000'000'000);
}

} // namespace
