// The round's per-tick logic: timetabling a spawned fish, the autoplay player's choice over a busy
// sea, and one spawning tick of the cycle.
#include <benchmark/benchmark.h>

#include "Game/AutoPlayerBrain.h"
#include "Game/SpawnCycle.h"
#include "Game/SpawnTiming.h"

static void BM_TimeFreeRoute(benchmark::State& state) {
    std::vector<spawn::PathStop> path;
    // Eight stops make a zigzag, x rising by 150 and y cycling through 0, 40 and 80: stop 4 is
    // (600, 40).
    for (int i = 0; i < 8; ++i)
        path.push_back({150.f * i, 40.f * (i % 3)});
    for (auto _ : state)
        benchmark::DoNotOptimize(spawn::timeFreeRoute(path, 80.f, 60000, 1700000000000LL, 1200));
}
BENCHMARK(BM_TimeFreeRoute);

static void BM_AutoPlayerDecide(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<AutoFish> fish;
    // Spreads the fish deterministically over x 40..1089 and y 130..609, inside the 1136 x 640
    // view: fish 12 is at (154, 382).
    for (int i = 0; i < n; ++i)
        fish.push_back({i, 40.f + (i * 97) % 1050, 130.f + (i * 61) % 480, 0.5f + (i % 7) * 0.1f});
    AutoView view;
    view.width = 1136;
    view.height = 640;
    view.dt = 1.f / 60;
    view.coins = 100000;
    view.cannonIndex = 1;
    view.cannonCosts = {10, 20, 30, 40, 50, 60, 70};
    // One brain serves all iterations, so anything it remembers carries over, while the view and
    // the fish stay unchanged.
    AutoPlayerBrain brain;
    for (auto _ : state)
        benchmark::DoNotOptimize(brain.decide(view, fish));
}
BENCHMARK(BM_AutoPlayerDecide)->Arg(20)->Arg(60);

namespace {
// Empty callbacks leave only the cycle's own work to measure. Drawn ids alternate 1, 2, 1, 2,
// matching formationIds().
struct Quiet : SpawnCycleDelegate {
    void showCutScene() override {}
    void formationStep(float, int) override {}
    void ordinaryStep(float) override {}
    std::vector<int> formationIds() override { return {1, 2}; }
    int drawFormationId() override { return 1 + (m_draws++ % 2); }
    int m_draws = 0;
    float formationTotalTime(int) override { return 50.f; }
    void waveEnded(int) override {}
};
} // namespace

static void BM_SpawnCycleTick(benchmark::State& state) {
    Quiet q;
    float clock = 0.f;
    SpawnCycle cycle(&q, clock);
    // Started once and then ticked on: at 0.2 s a tick, 250 ticks span the 50 s formation time.
    cycle.start(1);
    for (auto _ : state)
        cycle.tick(0.2f);
}
BENCHMARK(BM_SpawnCycleTick);

BENCHMARK_MAIN();
