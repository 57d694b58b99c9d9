// Reading a large order book at start: a player's folder may hold many orders still waiting for
// their payment, and the start must not stall on them (each order's id is checked against the rest).
#include "platform/PendingOrders.h"

#include "engine/base/Log.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

void loadOrders(benchmark::State& state) {
    char tmpl[] = "/tmp/reefshot_bench_orders_XXXXXX";
    if (!mkdtemp(tmpl)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string folder = std::string(tmpl) + "/";
    ::mkdir((folder + "msg").c_str(), 0700);
    {
        std::ofstream out(folder + PendingOrders::kFileName);
        out << R"({"orders":[)";
        for (int64_t i = 0; i < state.range(0); ++i)
            out << (i ? "," : "") << R"({"id":"mall_order)" << 1700000000000 + i
                << R"(","type":1,"coins":1000,"price":10,"state":"issued"})";
        out << "]}";
    }
    eng::setLogSink([](eng::LogLevel, const std::string&) {});
    PendingOrders* orders = PendingOrders::getInstance();
    for (auto _ : state) {
        orders->open("");
        orders->open(folder);
    }
    if (orders->size() != static_cast<std::size_t>(state.range(0)))
        state.SkipWithError("not every order was read");
    orders->open("");
    eng::setLogSink(nullptr);
    std::system(("rm -rf '" + std::string(tmpl) + "'").c_str());
}

} // namespace

BENCHMARK(loadOrders)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
