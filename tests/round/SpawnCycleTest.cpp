/*
 * Drives SpawnCycle with chosen tick lengths and checks what it asks of its delegate. The clock is
 * a float owned by the test and shared by reference: the cycle advances and resets it, and a test
 * jumps ahead by writing to it. CycleRecorder answers from preset fields and counts the calls, so
 * the phase shows as ordinary or formation steps.
 */
#include <gtest/gtest.h>

#include <string>

#include "Game/SpawnCycle.h"

namespace {
struct CycleRecorder : SpawnCycleDelegate {
    std::vector<int> ids{1, 2};
    std::vector<int> draws; // consumed in order; then repeats the last
    size_t drawPos = 0;
    float total = 30.f;
    int cutScenes = 0, formationSteps = 0, ordinarySteps = 0;
    std::vector<int> waveEnds;

    void showCutScene() override { ++cutScenes; }
    void formationStep(float, int) override { ++formationSteps; }
    void ordinaryStep(float) override { ++ordinarySteps; }
    std::vector<int> formationIds() override { return ids; }
    int drawFormationId() override {
        // The fallback needs a non-empty ids, so the cycle must not draw when the room has no
        // formations.
        int v = draws.empty() ? ids.front() : draws[std::min(drawPos, draws.size() - 1)];
        ++drawPos;
        return v;
    }
    // Id 0 is what an empty room runs; it lasts no time, so its wave ends in the tick that starts
    // it.
    float formationTotalTime(int id) override { return id == 0 ? 0.f : total; }
    void waveEnded(int id) override { waveEnds.push_back(id); }
};
} // namespace

TEST(SpawnCycle, WaveStartsOnlyOnceTheClockIsPastOneHundredTwentySeconds) {
    CycleRecorder r;
    float clock = 0.f;
    SpawnCycle cycle(&r, clock);
    cycle.start(1);
    // Exactly 120 after a tick is still the ordinary phase.
    clock = 119.75f;
    cycle.tick(0.25f);
    EXPECT_FLOAT_EQ(clock, 120.f);
    EXPECT_FALSE(cycle.inFormationWave());
    EXPECT_EQ(r.ordinarySteps, 1);
    EXPECT_EQ(r.cutScenes, 0);
    cycle.tick(0.25f);
    EXPECT_TRUE(cycle.inFormationWave());
    EXPECT_EQ(r.cutScenes, 1);
    EXPECT_EQ(r.formationSteps, 1);
    // The tick that starts the wave already counts against it: 30 - 0.25 = 29.75.
    EXPECT_FLOAT_EQ(cycle.collectTimeLeft(), 29.75f);
    cycle.tick(0.25f);
    EXPECT_EQ(r.cutScenes, 1) << "one cut scene per wave";
}

TEST(SpawnCycle, WaveEndPicksADifferentFormationAndHoldsFreeFishForTenSeconds) {
    CycleRecorder r;
    r.draws = {1, 1, 2}; // the previous id is drawn twice before a new one comes up
    r.total = 1.f;
    float clock = 0.f;
    SpawnCycle cycle(&r, clock);
    cycle.start(1);
    clock = 121.f;
    cycle.tick(0.5f); // 0.5 left
    cycle.tick(0.5f); // 0: the wave is over
    // waveEnded() is given the next formation, not the one that ended: 1 was running, the draws 1
    // and 1 are passed over, and 2 is reported.
    ASSERT_EQ(r.waveEnds, std::vector<int>{2});
    EXPECT_EQ(cycle.collectId(), 2);
    EXPECT_FLOAT_EQ(clock, 0.f);
    EXPECT_FLOAT_EQ(cycle.teamDelay(), 10.f);
    const int before = r.ordinarySteps;
    for (int i = 0; i < 50; ++i) // 10 s of ticks: delay reaches 0 but not below
        cycle.tick(0.2f);
    EXPECT_EQ(r.ordinarySteps, before);
    cycle.tick(0.2f);
    EXPECT_EQ(r.ordinarySteps, before + 1);
}

TEST(SpawnCycle, FrozenTicksStopEveryClock) {
    CycleRecorder r;
    float clock = 50.f;
    SpawnCycle cycle(&r, clock);
    cycle.start(1);
    cycle.setFrozen(true);
    cycle.tick(0.2f);
    EXPECT_FLOAT_EQ(clock, 50.f);
    EXPECT_EQ(r.ordinarySteps, 0);
}

TEST(SpawnCycle, RoomsWithoutASecondFormationDoNotHang) {
    struct Case {
        std::vector<int> ids;
        int expectedNext;
    } cases[] = {{{3}, 3}, {{3, 3}, 3}, {{}, 0}};
    for (const Case& c : cases) {
        CycleRecorder r;
        r.ids = c.ids;
        r.total = 0.1f;
        float clock = 121.f;
        SpawnCycle cycle(&r, clock);
        cycle.start(c.ids.empty() ? 0 : c.ids.front());
        // One tick starts and ends the wave, as 0.2 outlasts its 0.1. With draws empty the
        // recorder keeps answering 3, so redrawing until the id differs would never finish.
        cycle.tick(0.2f);
        ASSERT_EQ(r.waveEnds.size(), 1u);
        EXPECT_EQ(r.waveEnds[0], c.expectedNext);
    }
}

TEST(SpawnCycle, MillisUntilWaveCountsDownFromOneHundredTwentySeconds) {
    EXPECT_EQ(SpawnCycle::millisUntilWave(0.f), 120000);
    EXPECT_EQ(SpawnCycle::millisUntilWave(113.f), 7000);
    // Not clamped at zero: (120 - 121.5) * 1000 = -1500.
    EXPECT_EQ(SpawnCycle::millisUntilWave(121.5f), -1500);
}
