// The entity world's per-frame costs: a two-component system against a plain loop over the same
// data in one array (the floor), and the frame start that applies queued refreshes and removals.
// Heap allocations are counted by replacing the global operator new for this program.
#include "artemis/Artemis.h"
#include "engine/base/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct Position : artemis::Component {
    float x = 0, y = 0;
};
struct Velocity : artemis::Component {
    float vx = 1, vy = 2;
};

// The same movement update on either base: one virtual call per entity, or the inlined loop.
template <typename Base> class Mover : public Base {
public:
    Mover() {
        this->template addComponentType<Velocity>();
        this->template addComponentType<Position>();
    }
    void initialize() override {
        m_positions.init(*this->getWorld());
        m_velocities.init(*this->getWorld());
    }
    void processEntity(artemis::Entity& e) override {
        Position* p = m_positions.get(e);
        Velocity* v = m_velocities.get(e);
        const float dt = this->getWorld()->getDelta();
        p->x += v->vx * dt;
        p->y += v->vy * dt;
    }

private:
    artemis::ComponentMapper<Position> m_positions;
    artemis::ComponentMapper<Velocity> m_velocities;
};
class MovementSystem final : public Mover<artemis::EntityProcessingSystem> {};
class InlineMovementSystem final : public Mover<artemis::InlineProcessingSystem<InlineMovementSystem>> {};

artemis::Entity& makeMover(artemis::World& world) {
    artemis::Entity& e = world.createEntity();
    e.addComponent(new Position());
    e.addComponent(new Velocity());
    e.setGroup("1001");
    e.refresh();
    return e;
}

void reportAllocations(benchmark::State& state, long long allocations) {
    state.counters["allocs_per_iter"] = benchmark::Counter(double(allocations) / double(state.iterations()));
}

template <typename System> void BM_SystemProcess(benchmark::State& state) {
    const int n = int(state.range(0));
    artemis::World world;
    auto* movement = world.getSystemManager()->setSystem(new System());
    world.getSystemManager()->initializeAll();
    for (int i = 0; i < n; ++i)
        makeMover(world);
    world.loopStart();
    world.setDelta(1.0f / 60);
    movement->process();

    const long long before = eng::allocations::count();
    for (auto _ : state) {
        movement->process();
        benchmark::ClobberMemory();
    }
    reportAllocations(state, eng::allocations::count() - before);
    state.counters["ns_per_entity"] = benchmark::Counter(
        double(n) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_TEMPLATE(BM_SystemProcess, MovementSystem)->Arg(200)->Arg(2000)->Arg(20000);
BENCHMARK_TEMPLATE(BM_SystemProcess, InlineMovementSystem)->Arg(200)->Arg(2000)->Arg(20000);

// The floor: the same update over the same data held in one contiguous array.
void BM_PlainLoop(benchmark::State& state) {
    struct Mover {
        float x, y, vx, vy;
    };
    const int n = int(state.range(0));
    std::vector<Mover> movers(n, Mover{0, 0, 1, 2});
    float dt = 1.0f / 60;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dt);
        for (Mover& m : movers) {
            m.x += m.vx * dt;
            m.y += m.vy * dt;
        }
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_entity"] = benchmark::Counter(
        double(n) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainLoop)->Arg(200)->Arg(2000)->Arg(20000);

// A frame start applying 100 refreshes (new movers on recycled objects) and 100 removals, with
// 1,000 movers alive. Only loopStart is timed; allocations are counted for loopStart alone and for
// the whole frame's churn (removals queued, movers created with their components and group).
void BM_LoopStart(benchmark::State& state) {
    constexpr int kChurn = 100;
    artemis::World world;
    world.getSystemManager()->setSystem(new MovementSystem());
    world.getSystemManager()->initializeAll();
    std::vector<artemis::Entity*> ring;
    for (int i = 0; i < 1000; ++i)
        ring.push_back(&makeMover(world));
    world.loopStart();

    // The ring holds the movers by age; each frame the oldest 100 are removed and 100 new ones
    // take their places, on the objects removed the frame before.
    size_t oldest = 0;
    auto churn = [&] {
        for (int i = 0; i < kChurn; ++i) {
            artemis::Entity*& slot = ring[(oldest + i) % ring.size()];
            slot->remove();
            slot = &makeMover(world);
        }
        oldest = (oldest + kChurn) % ring.size();
    };
    for (int frame = 0; frame < 20; ++frame) { // warm-up: every bag reaches its steady size
        churn();
        world.loopStart();
    }

    long long loopStartAllocations = 0;
    long long frameAllocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const long long frameStart = eng::allocations::count();
        churn();
        const long long before = eng::allocations::count();
        state.ResumeTiming();
        world.loopStart();
        state.PauseTiming();
        loopStartAllocations += eng::allocations::count() - before;
        frameAllocations += eng::allocations::count() - frameStart;
        state.ResumeTiming();
    }
    reportAllocations(state, loopStartAllocations);
    state.counters["frame_allocs_per_iter"] =
        benchmark::Counter(double(frameAllocations) / double(state.iterations()));
}
BENCHMARK(BM_LoopStart);

} // namespace

BENCHMARK_MAIN();
