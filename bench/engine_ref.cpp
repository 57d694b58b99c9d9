#include "engine/base/Ref.h"

#include <benchmark/benchmark.h>

namespace {
struct Item : eng::Ref {
    bool init() { return true; }
};

// The per-frame pool drain: cost of autoreleasing and releasing a frame's worth of objects.
void BM_AutoreleaseDrain(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i)
            eng::createAutoreleased<Item>();
        eng::AutoreleasePool::getInstance()->clear();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AutoreleaseDrain)->Arg(100)->Arg(1000);
} // namespace

BENCHMARK_MAIN();
