/*
 * Checks the engine's loosely typed Value and its Clock. The Value tests convert one value of each
 * kind to every scalar type and then change a copy to see that the source keeps its contents. The
 * Clock tests drive simulated, paced and real time by hand. The clock's mode and holds are static
 * state shared by the whole process, so each of these tests ends by switching back to real time.
 */
#include "engine/base/Value.h"
#include "engine/runtime/Clock.h"

#include <gtest/gtest.h>

#include <chrono>

using eng::Value;

namespace {

// Reals and numeric strings truncate towards zero as integers, so 2.75 gives 2 and "3.5" gives 3.
// A word that is neither a number nor "true" gives zero and false, and a map gives defaults even
// as a string.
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
    for (const Case& c : cases) {
        EXPECT_EQ(c.v.asInt(), c.asInt) << c.name;
        EXPECT_DOUBLE_EQ(c.v.asDouble(), c.asDouble) << c.name;
        EXPECT_EQ(c.v.asBool(), c.asBool) << c.name;
        EXPECT_EQ(c.v.asString(), c.asString) << c.name;
    }
    // Asking for a container the value does not hold yields an empty one, so callers can look
    // inside without checking the type first.
    EXPECT_TRUE(Value(3).asValueMap().empty());
    EXPECT_TRUE(Value("x").asValueVector().empty());
}

TEST(Value, CopiesAreIndependentOnceChanged) {
    Value a(eng::ValueMap{{"k", Value(1)}});
    Value b = a;
    // The write goes through the copy's mutable accessor, the point at which any storage shared
    // with the source would show.
    b.asValueMap()["k"] = Value(2);
    EXPECT_EQ(a.asValueMap().at("k").asInt(), 1);
    EXPECT_EQ(b.asValueMap().at("k").asInt(), 2);
}

TEST(Clock, SettingTheSimulatedWallClockLeavesTheMonotonicClockRunningForward) {
    eng::Clock::useSimulated(5000);
    const double start = eng::Clock::monotonicSeconds();
    eng::Clock::advance(1.5);
    // Setting the wall clock back from 6500 to 100 must not touch monotonic time, which only sums
    // the two advances: 1.5 + 0.5 = 2 s.
    eng::Clock::setMillis(100);
    eng::Clock::advance(0.5);
    EXPECT_EQ(eng::Clock::nowMillis(), 600);
    EXPECT_NEAR(eng::Clock::monotonicSeconds() - start, 2.0, 1e-9);
    // A simulated frame takes the step it is given and moves the wall clock with it, from 600 to
    // 850 ms.
    EXPECT_FLOAT_EQ(eng::Clock::tickFrame(0.25), 0.25f);
    EXPECT_EQ(eng::Clock::nowMillis(), 850);
    eng::Clock::useReal();
    EXPECT_GT(eng::Clock::nowMillis(), 1'600'000'000'000);
}

TEST(Clock, AHeldClockStepsNothingUntilEveryHoldIsReleased) {
    for (bool paced : {false, true}) {
        SCOPED_TRACE(paced ? "paced" : "simulated");
        if (paced)
            eng::Clock::usePaced(5000);
        else
            eng::Clock::useSimulated(5000);
        eng::Clock::tickFrame(0.5);
        const int64_t before = eng::Clock::nowMillis();
        eng::Clock::hold();
        eng::Clock::hold();            // nested: a second layer holding too
        eng::Clock::setNextStep(0.25); // a replayed step is taken as the held zero
        EXPECT_EQ(eng::Clock::tickFrame(0.5), 0.f);
        EXPECT_EQ(eng::Clock::lastStepMicros(), paced ? 0 : -1) << "a recording notes the zero step";
        eng::Clock::release();
        // Two holds need two releases; after the first one the clock still steps by zero.
        EXPECT_TRUE(eng::Clock::isHeld());
        EXPECT_EQ(eng::Clock::tickFrame(0.5), 0.f);
        EXPECT_EQ(eng::Clock::nowMillis(), before);
        eng::Clock::release();
        eng::Clock::release(); // one too many is ignored
        EXPECT_FALSE(eng::Clock::isHeld());
        if (!paced) {
            // The full 0.5 shows that the 0.25 set during the hold was not left over for this
            // frame.
            EXPECT_FLOAT_EQ(eng::Clock::tickFrame(0.5), 0.5f);
            EXPECT_EQ(eng::Clock::nowMillis(), before + 500);
        }
    }
    // Real time: the game's wall clock stands still while held and runs on behind the real one.
    eng::Clock::useReal();
    eng::Clock::hold();
    const int64_t held = eng::Clock::nowMillis();
    // The wait is timed by the standard steady clock, since the engine's clock is the one standing
    // still. Had it run on, it would be about 30 ms ahead, far outside the 2 ms tolerance.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
    while (std::chrono::steady_clock::now() < until) {
    }
    EXPECT_NEAR(static_cast<double>(eng::Clock::nowMillis()), static_cast<double>(held), 2.0);
    eng::Clock::release();
    eng::Clock::useReal();
}

} // namespace
