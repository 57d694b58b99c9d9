/*
 * Checks how spawn paths become timetables and how delayed fish are let go. Most tests send
 * straightPath() through timeFreeRoute() or timeFormationRoute() and compare the arrival times,
 * often taken out by timesOf(). The current time is an argument, so no clock has to be set and the
 * expected times are plain sums.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "Game/SpawnTiming.h"

using spawn::PathStop;
using spawn::TimedStop;

namespace {
// Points 150 apart along x: at speed 100 each segment takes 1500 ms.
std::vector<PathStop> straightPath(int n) {
    std::vector<PathStop> p;
    for (int i = 0; i < n; ++i)
        p.push_back({150.f * i, 40.f});
    return p;
}
std::vector<int64_t> timesOf(const std::vector<TimedStop>& r) {
    std::vector<int64_t> t;
    for (const auto& s : r)
        t.push_back(s.time);
    return t;
}
} // namespace

TEST(SpawnTiming, SingleFishFreezesItsTimetableInTheLastFiveSecondsBeforeAWave) {
    const int64_t now = 1000000;
    struct Case {
        // A segment is timed only if more than 5000 ms are left when it starts. With 7000 left the
        // first starts at 7000 and the second at 5500, so both are timed; later stops repeat the
        // last time, 3000.
        int64_t leftMs;
        std::vector<int64_t> offsets;
    } cases[] = {
        {7000, {0, 1500, 3000, 3000, 3000}}, // third segment would start with 4000 ms left
        {60000, {0, 1500, 3000, 4500, 6000}},
        {5000, {0, 0, 0, 0, 0}},  // not above 5000: nothing is timed at all
        {-2000, {0, 0, 0, 0, 0}}, // a wave is already due
    };
    for (const Case& c : cases) {
        auto route = spawn::timeFreeRoute(straightPath(5), 100.f, c.leftMs, now, 0);
        std::vector<int64_t> expected;
        for (int64_t o : c.offsets)
            expected.push_back(now + o);
        EXPECT_EQ(timesOf(route), expected) << "left " << c.leftMs;
        // Only the times freeze. Stop 3 keeps its place at 3 x 150 = 450 even where its time
        // equals that of stop 2.
        EXPECT_FLOAT_EQ(route[3].x, 450.f);
    }
}

TEST(SpawnTiming, ShoalMembersAreDelayedAndShiftedByOnePointTwoSeconds) {
    const int64_t now = 500;
    const float expectedDelays[] = {0.f, 1.2f, 2.4f, 3.6f};
    for (int i = 0; i < 4; ++i) {
        const float delay = spawn::shoalMemberDelay(i);
        EXPECT_FLOAT_EQ(delay, expectedDelays[i]);
        const int64_t shift = spawn::shiftMillis(delay);
        // With 100000 ms left the wave rule never cuts in, so the shift alone moves the times.
        auto route = spawn::timeFreeRoute(straightPath(3), 100.f, 100000, now, shift);
        EXPECT_EQ(timesOf(route),
                  (std::vector<int64_t>{now + shift, now + shift + 1500, now + shift + 3000}));
    }
    // 3.6 has no exact float value; a product just short of 3600 that was cut off would give 3599.
    EXPECT_EQ(spawn::shiftMillis(spawn::shoalMemberDelay(3)), 3600);
}

TEST(SpawnTiming, FormationLinesIgnoreTheWaveRuleAndShiftByTheirOffset) {
    // numcount 3, between_time 2: routes start at now, now + 2000 and now + 4000.
    const int64_t now = 42;
    for (int i = 0; i < 3; ++i) {
        // Line i starts i x 2 s late, and its two segments of 1500 ms put the last stop 3000 ms
        // after its first.
        const float offset = static_cast<float>(i) * 2.f;
        auto route = spawn::timeFormationRoute(straightPath(3), 100.f, now, spawn::shiftMillis(offset));
        EXPECT_EQ(route.front().time, now + 2000 * i);
        EXPECT_EQ(route.back().time, now + 2000 * i + 3000);
    }
}

TEST(SpawnTiming, DegenerateInputNeverYieldsGarbageTimes) {
    EXPECT_TRUE(spawn::timeFreeRoute({}, 100.f, 100000, 0, 0).empty());
    // Zero or negative speed is timed at the fallback pace instead of dividing by zero.
    EXPECT_EQ(spawn::segmentMillis(150.f, 0.f), 1500);
    EXPECT_EQ(spawn::segmentMillis(150.f, -3.f), 1500);
    auto route = spawn::timeFormationRoute(straightPath(2), 0.f, 0, 0);
    EXPECT_EQ(route.back().time, 1500);
    // A one-point path is due at once.
    auto single = spawn::timeFreeRoute(straightPath(1), 100.f, 100000, 7, 0);
    // The size is asserted first, because reading single[0] of an empty route would be undefined.
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].time, 7);
}

TEST(SpawnTiming, PendingFishAreReleasedInOrderInTheTickTheirDelayRunsOut) {
    struct Rec {
        int id;
        float delay;
    };
    // The list owns the records and released ones leave it, so the callback notes the id and not a
    // pointer.
    std::vector<std::unique_ptr<Rec>> pending;
    for (auto [id, delay] :
         std::vector<std::pair<int, float>>{{1, 0.f}, {2, 1.2f}, {3, 0.3f}, {4, 0.4f}, {5, 2.4f}})
        pending.push_back(std::make_unique<Rec>(Rec{id, delay}));
    std::vector<int> created;
    auto create = [&](const Rec& r) { created.push_back(r.id); };
    // Fish 1 has no delay and goes at once; the others drop by 0.2, which leaves 3 at 0.1 and 4 at
    // 0.2.
    spawn::releaseDue(pending, 0.2f, create);
    EXPECT_EQ(created, std::vector<int>{1});
    // Now 3 falls below zero and 4 lands on zero, and both count as due.
    spawn::releaseDue(pending, 0.2f, create); // 3 and 4 run out together: both now, in order
    EXPECT_EQ(created, (std::vector<int>{1, 3, 4}));
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0]->id, 2);
    EXPECT_EQ(pending[1]->id, 5);
    // Waiting fish lose the tick's time too: 1.2 - 0.2 - 0.2 = 0.8.
    EXPECT_FLOAT_EQ(pending[0]->delay, 0.8f);
}
