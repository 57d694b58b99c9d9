// Per-frame cost of the runtime with a busy sea: timers, running actions, the tree walk and touch
// dispatch through many listeners.
#include "engine/render/RendererFactory.h"
#include "engine/runtime/ActionComposite.h"
#include "engine/runtime/ActionInterval.h"
#include "engine/runtime/ActionManager.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

namespace {

// Benchmark bodies run more than once in one process, so the old director is destroyed first:
// nodes, timers and listeners of an earlier run would otherwise add to the cost being measured.
eng::Scene* freshScene() {
    eng::Director::destroyInstance();
    eng::Clock::useSimulated(0);
    auto* scene = eng::Scene::create();
    eng::Director::getInstance()->runWithScene(scene);
    return scene;
}

// Drives the scheduler directly rather than through mainLoop(), so neither drawing nor the tree
// walk is in the figure. One item is a node with both its timer and its per-frame update.
void BM_SchedulerTimers(benchmark::State& state) {
    eng::Scene* scene = freshScene();
    for (int i = 0; i < state.range(0); ++i) {
        auto* n = eng::Node::create();
        scene->addChild(n);
        // With steps of 1/60 s a 0.2 s interval comes due about every twelfth update, so most
        // iterations only advance this timer.
        n->schedule([](float) {}, 0.2f, "tick");
        n->scheduleUpdate();
    }
    eng::Scheduler* s = eng::Director::getInstance()->getScheduler();
    for (auto _ : state)
        s->update(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    eng::Director::destroyInstance();
}
BENCHMARK(BM_SchedulerTimers)->Arg(100)->Arg(1000);

void BM_RunningActions(benchmark::State& state) {
    eng::Scene* scene = freshScene();
    for (int i = 0; i < state.range(0); ++i) {
        auto* n = eng::Node::create();
        scene->addChild(n);
        // The two moves cancel out, so a node is back where it began after one second, about 60
        // updates, and never drifts however long the benchmark runs.
        n->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::MoveBy::create(0.5f, {10, 0}), eng::MoveBy::create(0.5f, {-10, 0}))));
    }
    eng::ActionManager* am = eng::Director::getInstance()->getActionManager();
    for (auto _ : state)
        am->update(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    eng::Director::destroyInstance();
}
BENCHMARK(BM_RunningActions)->Arg(100)->Arg(1000);

void BM_FrameWithTree(benchmark::State& state) {
    eng::Scene* scene = freshScene();
    eng::Director* d = eng::Director::getInstance();
    // The null renderer keeps rasterising out of the frame time.
    d->setRenderer(eng::createNullRenderer(1136, 640));
    for (int i = 0; i < state.range(0); ++i) {
        auto* parent = eng::Node::create();
        // Orders cycle through 0 to 6, so the parents are not added in sorted order; their two
        // children sit on either side of order 0.
        scene->addChild(parent, i % 7);
        parent->addChild(eng::Node::create(), -1);
        parent->addChild(eng::Node::create(), 1);
    }
    for (auto _ : state)
        d->mainLoop();
    // Each step of the setup loop makes three nodes, a parent and two children, so an argument of
    // 100 counts 300 items per frame.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 3);
    eng::Director::destroyInstance();
}
BENCHMARK(BM_FrameWithTree)->Arg(100)->Arg(1000);

void BM_TouchThroughListeners(benchmark::State& state) {
    eng::Scene* scene = freshScene();
    eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
    for (int i = 0; i < state.range(0); ++i) {
        auto* n = eng::Node::create();
        scene->addChild(n, i % 5);
        auto* l = eng::EventListenerTouchOneByOne::create();
        // Declining the touch keeps any listener from claiming it, so the search is not cut short
        // at the first one.
        l->onTouchBegan = [](eng::Touch*, eng::Event*) { return false; };
        events->addEventListenerWithSceneGraphPriority(l, n);
    }
    for (auto _ : state) {
        events->dispatchTouch(eng::TouchPhase::Began, 0, {10, 10});
        // Ending the same touch id leaves no touch open for the next iteration. The Began and
        // Ended pair counts as one item per listener.
        events->dispatchTouch(eng::TouchPhase::Ended, 0, {10, 10});
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    eng::Director::destroyInstance();
}
BENCHMARK(BM_TouchThroughListeners)->Arg(20)->Arg(200);

} // namespace

BENCHMARK_MAIN();
