/*
 * Runs the spawning of free fish, shoals and formations against in-memory tables and a recording
 * host. The logic singletons read rules and paths through the installed SpawnTables and hand
 * finished fish to the SpawnHost, which sorts them into now, team and collect. Time moves only
 * through update calls, and the fake clock stands still, so route times can be compared exactly.
 * Each test needs the tables installed, the host set and initInstance called before the first
 * tick.
 */
#include <gtest/gtest.h>

#include <map>

#include "Game/FishCollectLogic.h"
#include "Game/FishLogic.h"

namespace {
// Tests edit these containers directly to shape a scenario. Looking up an unknown fish or
// formation id inserts a default entry instead of failing, so a mistyped id shows up as missing or
// odd fish, not as an error.
struct FakeTables : SpawnTables {
    std::vector<int> fishIds{1001, 1002};
    std::map<int, SpawnFishRule> rules;
    std::vector<std::vector<spawn::PathStop>> paths{{{0, 0}, {150, 0}, {300, 0}}};
    std::vector<SpawnFormation> formations;
    std::map<int, std::vector<SpawnLine>> lines;

    std::vector<int> roomFishIds() override { return fishIds; }
    SpawnFishRule fishRule(int id) override { return rules[id]; }
    // With the low bound returned, an interval of {1, 1} is exactly 1 second and a limit of {4, 4}
    // exactly 4 fish.
    int random(int a, int b) override { return std::min(a, b); } // the low bound: predictable
    long draw() override { return 0; }
    int pathCount() override { return static_cast<int>(paths.size()); }
    std::vector<spawn::PathStop> path(int id) override { return paths[id]; }
    int formationCount() override { return static_cast<int>(formations.size()); }
    // Formations are numbered from 1, unlike paths, which are indexed from 0; a call with 0 would
    // read before the vector.
    SpawnFormation formation(int n) override { return formations[n - 1]; }
    std::vector<SpawnLine> formationLines(int id) override { return lines[id]; }
    int formationTotalTime(int) override { return 30; }
};

// Server time is fixed at 1000000 ms, so any later time in a route comes from the fish's own delay
// or swimming time. The serial counter also shows how many serials were taken.
struct FakeHost : SpawnHost {
    int64_t serial = 0;
    std::vector<SpawnFish> now, team, collect;
    int64_t serverTimeMs() override { return 1000000; }
    int64_t systemTimeSeconds() override { return 1700000000; }
    int64_t millisUntilWave() override { return 100000; }
    int32_t takeSerial() override { return static_cast<int32_t>(serial++); }
    void createFishNow(const SpawnFish& f) override { now.push_back(f); }
    void queueTeamFish(SpawnFish f) override { team.push_back(std::move(f)); }
    void queueCollectFish(SpawnFish f) override { collect.push_back(std::move(f)); }
};

class FishLogicTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int id : tables.fishIds) {
            SpawnFishRule r;
            r.reslId = id;
            r.speed = 100.f;
            r.appearInterval = {0, 0};
            r.appearTeamInterval = {0, 0}; // no shoals unless a test asks
            tables.rules[id] = r;
        }
        // The tables are filled and installed before a test first asks for a logic singleton.
        SpawnTables::install(&tables);
    }
    void TearDown() override {
        // The singletons outlive a test unless destroyed here. They go first, while the tables and
        // host they were given still exist, because both are members of the fixture and die with
        // it.
        FishLogic::destoryInstance();
        FishCollectLogic::destoryInstance();
        SpawnTables::install(nullptr);
    }
    FakeTables tables;
    FakeHost host;
};
} // namespace

// The first draw only decides whether shoals come at all; the wait is a second, independent draw.
TEST(FishTeamMonitor, ShoalWaitIsNeverUnlessTheFirstDrawIsPositive) {
    // Replays a fixed list of draws and counts them. There is no bounds check, so a case must list
    // as many draws as the code takes.
    struct ScriptedTables : FakeTables {
        std::vector<int> draws;
        size_t next = 0;
        int random(int, int) override { return draws[next++]; }
    };
    const struct {
        std::vector<int> draws;
        int wait;
    } cases[] = {
        {{0}, FishTeamMonitor::kNoShoal},
        {{-5}, FishTeamMonitor::kNoShoal},
        {{3, 3}, 3},
        {{1, 0}, 0},
    };
    for (const auto& c : cases) {
        ScriptedTables tables;
        tables.draws = c.draws;
        EXPECT_EQ(FishTeamMonitor::randomTeamCreateTime(SpawnFishRule(), tables), c.wait) << c.draws[0];
        // The count proves that a first draw of 0 or -5 ends the matter without a second one,
        // while {1, 0} uses both and yields a wait of 0, which is distinct from kNoShoal.
        EXPECT_EQ(tables.next, c.draws.size());
    }
}

TEST_F(FishLogicTest, ZeroIntervalEmitsEveryTickWithSerialsRunningAcrossKinds) {
    FishLogic* logic = FishLogic::getInstance();
    logic->setDelegateScene(&host);
    ASSERT_TRUE(logic->initInstance());
    EXPECT_EQ(logic->monitorCount(), 2u);
    for (int tick = 0; tick < 3; ++tick)
        logic->update(0.2f);
    // Two kinds times three ticks. Both monitors take serials from the same counter, so 1001 gets
    // the even ones and 1002 the odd ones.
    ASSERT_EQ(host.now.size(), 6u);
    for (size_t i = 0; i < host.now.size(); ++i) {
        EXPECT_EQ(host.now[i].serial, static_cast<int32_t>(i));
        EXPECT_EQ(host.now[i].kind, i % 2 == 0 ? 1001 : 1002);
        EXPECT_EQ(host.now[i].delay, 0.f);
        // The default path is 300 long and the speed 100 a second, so the last stop is reached 3
        // s, or 3000 ms, after server time.
        EXPECT_EQ(host.now[i].routes.back().time, 1000000 + 3000);
    }
    EXPECT_TRUE(logic->initInstance()); // a second call keeps the monitors it has
    EXPECT_EQ(logic->monitorCount(), 2u);
}

TEST_F(FishLogicTest, ShoalEmitsOnceThenStaysDisabledUntilReset) {
    tables.fishIds = {1005};
    SpawnFishRule r;
    r.reslId = 1005;
    r.speed = 100.f;
    // Single fish would need 50 s, far beyond the 4 s simulated here, so they take no serials and
    // the shoal's own start at 0.
    r.appearInterval = {50, 50};
    r.appearTeamInterval = {1, 1};
    r.teamLimit = {4, 4};
    tables.rules[1005] = r;
    FishLogic* logic = FishLogic::getInstance();
    logic->setDelegateScene(&host);
    logic->initInstance();
    for (int tick = 0; tick < 20; ++tick)
        logic->update(0.2f);
    // Twenty ticks are 4 s, enough for several 1 s waits, so exactly 4 fish means that the shoal
    // did not repeat.
    ASSERT_EQ(host.team.size(), 4u);
    const float delays[] = {0.f, 1.2f, 2.4f, 3.6f};
    const int64_t shifts[] = {0, 1200, 2400, 3600};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(host.team[i].delay, delays[i]);
        // The delay is carried twice, in seconds on the fish and in milliseconds within its route:
        // 1.2 s becomes a shift of 1200. The two must agree.
        EXPECT_EQ(host.team[i].routes.front().time, 1000000 + shifts[i]);
        EXPECT_EQ(host.team[i].serial, i);
    }
    logic->reset();
    // Six ticks give 1.2 s, one tick more than the 1 s wait needs, which leaves room for float
    // rounding in the summed steps.
    for (int tick = 0; tick < 6; ++tick)
        logic->update(0.2f);
    EXPECT_EQ(host.team.size(), 8u);
}

TEST_F(FishLogicTest, EmptyShoalsAndEmptyPathTablesEmitNothing) {
    SpawnFishRule& r = tables.rules[1001];
    r.appearTeamInterval = {1, 1};
    r.teamLimit = {0, 0};
    FishLogic* logic = FishLogic::getInstance();
    logic->setDelegateScene(&host);
    logic->initInstance();
    for (int tick = 0; tick < 10; ++tick)
        logic->update(0.2f);
    EXPECT_TRUE(host.team.empty());
    // The empty shoal must not hold up single fish: two kinds over ten ticks still give 20.
    EXPECT_EQ(host.now.size(), 20u);

    tables.paths.clear();
    host.now.clear();
    for (int tick = 0; tick < 10; ++tick)
        logic->update(0.2f);
    EXPECT_TRUE(host.now.empty());
    EXPECT_EQ(host.serial, 20) << "no serial is spent on a fish that cannot swim";
}

TEST_F(FishLogicTest, FormationLinesQueueDelayedFishThatShareTheirKindAsSerial) {
    tables.formations = {{1, {2, 2}}, {2, {0, 0}}};
    SpawnLine line;
    line.fishId = 1010;
    line.numcount = 3;
    line.speed = 100.f;
    line.startTime = 5.f;
    line.betweenTime = 2.f;
    line.points = {{0, 0}, {150, 0}};
    // A line without points has no route to swim, so it must add nothing to the three fish of its
    // neighbour.
    SpawnLine empty = line;
    empty.points.clear();
    tables.lines[1] = {line, empty};
    FishCollectLogic* logic = FishCollectLogic::getInstance();
    logic->setDelegateScene(&host);
    logic->initInstance();
    EXPECT_EQ(logic->monitorCount(), 2u);
    logic->reset(1);
    for (int tick = 0; tick < 10; ++tick) // interval 2 s: fires on the 11th tick at the latest
        logic->update(0.2f, 1);
    logic->update(0.2f, 1);
    ASSERT_EQ(host.collect.size(), 3u);
    const float delays[] = {5.f, 7.f, 9.f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(host.collect[i].serial, 1010);
        EXPECT_EQ(host.collect[i].kind, 1010);
        EXPECT_FLOAT_EQ(host.collect[i].delay, delays[i]);
        // The route is shifted only by the 2 s gap between fish; the line's start time of 5 s
        // appears in the delay alone. The second fish has delay 5 + 2 = 7 but a route starting at
        // 1002000.
        EXPECT_EQ(host.collect[i].routes.front().time, 1000000 + 2000 * i);
    }
    for (int tick = 0; tick < 100; ++tick) // disabled after emitting
        logic->update(0.2f, 1);
    EXPECT_EQ(host.collect.size(), 3u);
    logic->update(0.2f, 99); // no monitor: ignored
    logic->reset(99);
    EXPECT_EQ(host.collect.size(), 3u);
}
