// What one save of the player record costs: serialising, writing a temporary file, flushing it to
// disk and renaming it over the old one. The game saves after catches, so this is paid in frames.
#include "player/PlayerInfoManager.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

void BM_SaveRecord(benchmark::State& state)
{
    char tmpl[] = "/tmp/reefshot_bench_save_XXXXXX";
    if (!mkdtemp(tmpl)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    eng::setLogSink([](eng::LogLevel, const std::string&) {});
    eng::FileUtils::getInstance()->setWritablePath(std::string(tmpl) + "/");
    PlayerInfoManager* m = PlayerInfoManager::getInstance();
    m->initPlayerInfo();
    for (auto _ : state) {
        m->m_playerInfo->coins += 1;
        m->setUserInfo();
    }
    PlayerInfoManager::DesToryUserInfoManager();
    eng::setLogSink(nullptr);
    const std::string cmd = "rm -rf '" + std::string(tmpl) + "'";
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("could not remove the temporary folder");
}

} // namespace

BENCHMARK(BM_SaveRecord)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
