// What one save of the player record costs the game thread. The game saves after catches, so this
// is paid in frames: written there and then (serialise, temporary file, flush to disk, rename), or
// handed to the writer thread (serialise, queue), or handed over and waited for (a purchase, an exit).
#include "player/PlayerInfoManager.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

namespace {

enum class Save { OnTheGameThread, HandedOff, HandedOffAndWaited };

void runSaves(benchmark::State& state, Save how) {
    // REEFSHOT_BENCH_DIR puts the files on a real disk: /tmp may be memory, where a flush is free.
    const char* base = std::getenv("REEFSHOT_BENCH_DIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/reefshot_bench_save_XXXXXX";
    if (!mkdtemp(tmpl.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    eng::setLogSink([](eng::LogLevel, const std::string&) {});
    eng::FileUtils::getInstance()->setWritablePath(tmpl + "/");
    PlayerInfoManager* m = PlayerInfoManager::getInstance();
    m->initPlayerInfo();
    // A frame feels the slowest save, not the average one.
    double worst = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        m->m_playerInfo->coins += 1;
        switch (how) {
        case Save::OnTheGameThread:
            m->writeSnapshot(PlayerInfoManager::serialize(*m->m_playerInfo));
            break;
        case Save::HandedOff:
            m->setUserInfo();
            break;
        case Save::HandedOffAndWaited:
            m->setUserInfo();
            m->flushSave();
            break;
        }
        worst = std::max(
            worst,
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["worst_us"] = benchmark::Counter(worst);
    m->flushSave();
    PlayerInfoManager::DesToryUserInfoManager();
    eng::setLogSink(nullptr);
    const std::string cmd = "rm -rf '" + tmpl + "'";
    if (std::system(cmd.c_str()) != 0)
        state.SkipWithError("could not remove the temporary folder");
}

void BM_SaveOnTheGameThread(benchmark::State& state) { runSaves(state, Save::OnTheGameThread); }
void BM_SaveHandedToTheWriter(benchmark::State& state) { runSaves(state, Save::HandedOff); }
void BM_SaveHandedOverAndWaited(benchmark::State& state) { runSaves(state, Save::HandedOffAndWaited); }

} // namespace

// Run with --benchmark_repetitions=N --benchmark_enable_random_interleaving=true so each way
// meets the same disk.
BENCHMARK(BM_SaveOnTheGameThread)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveHandedToTheWriter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveHandedOverAndWaited)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
