// One frame of the play simulation (six systems plus collision) against its floor: a bare Box2D
// world holding the same bodies, teleported and stepped the same way. Fish swim looping timed
// routes in the upper part of the screen; bullets bounce between the side walls below them, so a
// steady frame creates no entity and should allocate nothing.
#include "SimWorld.h"
#include "engine/base/AllocationCounter.h"

#include "artemis/EntityManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

using namespace simtest;

namespace {

constexpr float kDt = 1.f / 60.f;

struct Motion {
    float x, y, vx, vy;
};

// A rectangular circuit driven three times round (12 points, as long as the game's paths), each
// corner long enough on both sides for a curve. The benchmark rewinds it every few seconds.
Fish loopingFish(int serial, std::mt19937& rng, int64_t now) {
    std::uniform_real_distribution<float> left(100, 400), bottom(280, 380), width(300, 600), height(120, 200);
    const float x0 = left(rng), y0 = bottom(rng), w = width(rng), h = std::min(height(rng), 600.f - y0);
    const float corners[4][2] = {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
    Fish f;
    f.serial = serial;
    f.kind = kFish;
    int64_t t = now;
    for (int i = 0; i < 12; ++i) {
        const float* c = corners[i % 4];
        const float* p = corners[(i + 3) % 4];
        if (i > 0)
            t += static_cast<int64_t>(std::hypot(c[0] - p[0], c[1] - p[1]) * 10.f); // 100 points/s
        f.routes.push_back({c[0], c[1], t});
    }
    return f;
}

void populate(SimWorld& sim, int fish, int bullets) {
    std::mt19937 rng(7);
    for (int i = 0; i < fish; ++i)
        EntityFactory::getInstance()->createFish(loopingFish(i + 1, rng, sim.now()));
    std::uniform_real_distribution<float> x(200, 900), y(20, 200);
    for (int i = 0; i < bullets; ++i) {
        const float ox = x(rng), oy = y(rng);
        const float dir = (i % 2) ? 1.f : -1.f;
        EntityFactory::getInstance()->createBullet(0, kBattery, ox + dir * 500, oy, ox, oy);
    }
}

// The floor: the same walls and bodies in a bare world, moved by plain arrays and teleported.
class Floor {
public:
    Floor(int fish, int bullets, float shapeScale = 1.f) : m_world(b2Vec2(0, 0)) {
        const float k = 1.f / 32.f;
        const float W = kWidth, H = kHeight;
        const float walls[4][4] = {{-100, H + 103, W + 200, 100},
                                   {-99, -100, 100, H + 200},
                                   {W + 99, -100, 100, H + 200},
                                   {-100, -103, W + 200, 100}};
        for (const auto& w : walls) {
            b2BodyDef def;
            def.type = b2_kinematicBody;
            def.position.Set(w[0] * k, w[1] * k);
            b2PolygonShape box;
            box.SetAsBox(w[2] * k, w[3] * k);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.filter.categoryBits = 1;
            fd.filter.maskBits = 4;
            m_world.CreateBody(&def)->CreateFixture(&fd);
        }
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> fx(150, 950), fy(300, 580), by(20, 200), bx(200, 900);
        for (int i = 0; i < fish + bullets; ++i) {
            const bool isFish = i < fish;
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.bullet = !isFish;
            b2Body* body = m_world.CreateBody(&def);
            b2PolygonShape shape;
            b2FixtureDef fd;
            if (isFish) {
                shape.SetAsBox(50 * k * shapeScale, 20 * k * shapeScale);
                fd.filter.categoryBits = 2;
                fd.filter.maskBits = 28;
            } else {
                const float q = k * shapeScale;
                const b2Vec2 pts[4] = {{-10 * q, 0}, {10 * q, 0}, {6.67f * q, 19 * q}, {-6.67f * q, 19 * q}};
                shape.Set(pts, 4);
                fd.filter.categoryBits = 4;
                fd.filter.maskBits = 3;
            }
            fd.shape = &shape;
            body->CreateFixture(&fd);
            m_bodies.push_back(body);
            m_motion.push_back(isFish ? Motion{fx(rng), fy(rng), 100, 0}
                                      : Motion{bx(rng), by(rng), (i % 2) ? 600.f : -600.f, 0});
        }
    }
    void frame() {
        m_world.Step(kDt, 8, 1);
        for (size_t i = 0; i < m_bodies.size(); ++i) {
            Motion& m = m_motion[i];
            m.x += m.vx * kDt;
            if (m.x < 100 || m.x > 1036)
                m.vx = -m.vx;
            m_bodies[i]->SetTransform(b2Vec2(m.x / 32.f, m.y / 32.f), m.vx < 0 ? 1.5707964f : -1.5707964f);
            m_bodies[i]->SetAwake(true);
        }
    }

private:
    b2World m_world;
    std::vector<b2Body*> m_bodies;
    std::vector<Motion> m_motion;
};

// Puts every fish back at the start of its route, due times moved to now (no allocation).
void rewindFish(SimWorld& sim) {
    artemis::ImmutableBag<artemis::Entity*>& fish = sim.path->getActives();
    for (int i = 0; i < fish.getCount(); ++i) {
        artemis::Entity* e = fish.get(i);
        auto* path = e->getComponent<FishPathComponent>();
        FishPath& points = *path->path;
        const int64_t shift = sim.now() - points[0].time;
        for (PathPoint& p : points)
            p.time += shift;
        auto* pos = e->getComponent<PositionComponent>();
        pos->x = points[0].x;
        pos->y = points[0].y;
        path->targetIndex = 1;
        path->inCurve = false;
    }
}

constexpr int kRewindFrames = 600;

template <class Step> double secondsPerFrame(Step step, int frames) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / frames;
}

// Fish and bullet shapes scaled by `shapeScale` (1: the art's 100 x 40 fish, 20 x 19 bullet).
// `frozen`: a freeze power-up runs throughout, so every fish stands still while bullets fly on.
void runSimFrame(benchmark::State& state, float shapeScale, bool frozen = false) {
    const int fish = static_cast<int>(state.range(0)), bullets = static_cast<int>(state.range(1));
    installContent();
    setFishShape(100.f * shapeScale, 40.f * shapeScale);
    // The bullet polygon is cut from its frame: (w - 10) wide, h / 2 - 11 long.
    for (int i = 1; i <= 4; ++i)
        addFrame("bullet01_01_0" + std::to_string(i) + ".png", static_cast<int>(10 + 20 * shapeScale),
                 static_cast<int>(2 * (19 * shapeScale + 11)));
    SimWorld sim;
    populate(sim, fish, bullets);
    for (int i = 0; i < 120; ++i)
        sim.frame(kDt); // bodies built, buffers grown
    if (frozen) {
        sim.movement->setFreezeDuration(1e6f);
        sim.movement->restartFreezeTimer();
        sim.path->setFreezeDuration(1e6f);
        sim.path->restartFreezeTimer();
    }
    const int createdBefore = sim.world.getEntityManager()->getTotalCreated();
    const long long allocBefore = eng::allocations::count();
    long long frames = 0;
    for (auto _ : state) {
        sim.frame(kDt);
        if (++frames % kRewindFrames == 0) {
            state.PauseTiming();
            rewindFish(sim);
            state.ResumeTiming();
        }
    }
    const long long allocs = eng::allocations::count() - allocBefore;
    const bool created = sim.world.getEntityManager()->getTotalCreated() != createdBefore;
    state.counters["allocs_per_frame"] =
        created ? -1.0 : static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["live_entities"] = sim.world.getEntityManager()->getEntityCount();
    state.counters["per_body"] = benchmark::Counter(
        fish + bullets, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);

    // The same run, side by side: the whole frame over the floor's.
    Floor floor(fish, bullets, shapeScale);
    for (int i = 0; i < 120; ++i)
        floor.frame();
    const double floorTime = secondsPerFrame([&] { floor.frame(); }, kRewindFrames);
    rewindFish(sim);
    const double simTime = secondsPerFrame([&] { sim.frame(kDt); }, kRewindFrames);
    state.counters["vs_floor"] = simTime / floorTime;
}

void runFloor(benchmark::State& state, float shapeScale) {
    const int fish = static_cast<int>(state.range(0)), bullets = static_cast<int>(state.range(1));
    Floor floor(fish, bullets, shapeScale);
    for (int i = 0; i < 120; ++i)
        floor.frame();
    const long long allocBefore = eng::allocations::count();
    long long frames = 0;
    for (auto _ : state) {
        floor.frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(eng::allocations::count() - allocBefore) / frames;
    state.counters["per_body"] = benchmark::Counter(
        fish + bullets, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// On one screen more bodies overlap more, and Box2D's broad phase (the floor as much as the game)
// pays per overlapping pair. Shrinking the shapes as their number grows keeps the overlap per body
// roughly constant and shows how the frame grows with the body count alone.
float constantOverlapScale(const benchmark::State& state) {
    return std::sqrt(70.f / static_cast<float>(state.range(0) + state.range(1)));
}

void BM_SimFrame(benchmark::State& state) { runSimFrame(state, 1.f); }
void BM_Box2DFloor(benchmark::State& state) { runFloor(state, 1.f); }
void BM_SimFrameConstantOverlap(benchmark::State& state) { runSimFrame(state, constantOverlapScale(state)); }
void BM_SimFrameFrozen(benchmark::State& state) { runSimFrame(state, 1.f, true); }
void BM_Box2DFloorConstantOverlap(benchmark::State& state) { runFloor(state, constantOverlapScale(state)); }

} // namespace

BENCHMARK(BM_SimFrame)->Args({50, 20})->Args({150, 40})->Args({500, 200})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Box2DFloor)->Args({50, 20})->Args({150, 40})->Args({500, 200})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SimFrameConstantOverlap)
    ->Args({50, 20})
    ->Args({150, 40})
    ->Args({500, 200})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SimFrameFrozen)->Args({150, 40})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Box2DFloorConstantOverlap)
    ->Args({50, 20})
    ->Args({150, 40})
    ->Args({500, 200})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
