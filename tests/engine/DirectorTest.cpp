/*
 * Drives a director through whole frames and checks what a game can rely on: when a scene switch
 * takes effect, the order of work inside a frame, how frame times are taken and replayed, and how
 * touches, steps and design sizes are bounded. Tests start from the fixture's running scene and go
 * on through frames(), which sets the interval and runs the main loop n times. The clock is shared
 * state, so a test that needs another start time or pacing picks it before its first frame.
 */
#include "EngineFixture.h"

#include "engine/runtime/ActionInstant.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/View.h"

#include <gmock/gmock.h>

#include <chrono>
#include <limits>
#include <thread>

using namespace eng;

namespace {

class DirectorTest : public EngineFixture {};

// Counts its live instances, so a test can tell a released scene from one that is merely no longer
// running. The log is borrowed and must outlive the scene's exit; left null, the exit goes
// unrecorded.
struct SceneProbe : Scene {
    static int alive;
    std::vector<std::string>* log = nullptr;
    SceneProbe() { ++alive; }
    ~SceneProbe() override { --alive; }
    void onExit() override {
        if (log)
            log->push_back("exit");
        Scene::onExit();
    }
};
int SceneProbe::alive = 0;

TEST_F(DirectorTest, ReplacedSceneExitsAtTheNextFrameAndIsReleased) {
    std::vector<std::string> log;
    auto* first = createAutoreleased<SceneProbe>();
    first->log = &log;
    director->replaceScene(first);
    frames(1);
    ASSERT_EQ(director->getRunningScene(), first);
    EXPECT_TRUE(first->isRunning());

    // This one gets no log: it is still running when the test body ends, so its exit comes in
    // TearDown, after the local vector is gone.
    auto* second = createAutoreleased<SceneProbe>();
    director->replaceScene(second);
    EXPECT_EQ(director->getRunningScene(), first) << "the switch waits for the next frame";
    EXPECT_TRUE(log.empty());
    frames(1);
    EXPECT_EQ(director->getRunningScene(), second);
    EXPECT_THAT(log, ::testing::ElementsAre("exit"));
    // The one left is the second scene. The fixture's own scene is a plain Scene and is not
    // counted.
    EXPECT_EQ(SceneProbe::alive, 1);
}

TEST_F(DirectorTest, OneFrameRunsInputHooksTimersThenActions) {
    std::vector<std::string> order;
    auto* l = EventListenerKeyboard::create();
    l->onKeyPressed = [&](KeyCode, Event*) { order.push_back("input"); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
    director->addBeforeSchedulerHook([&](float) { order.push_back("hook"); });
    scene->schedule([&](float) { order.push_back("timer"); }, "t");
    scene->runAction(CallFunc::create([&] { order.push_back("action"); }));
    // The key only waits in the queue here; the listener hears it inside the next frame, ahead of
    // the hook.
    director->queueKey(KeyCode::Space, true);
    frames(1);
    EXPECT_THAT(order, ::testing::ElementsAre("input", "hook", "timer", "action"));
}

TEST_F(DirectorTest, SimulatedClockAdvancesOneIntervalPerFrame) {
    Clock::useSimulated(1000);
    const double start = Clock::monotonicSeconds();
    frames(600, 1.0 / 60.0);
    // 600 frames of 1/60 s are 10 s, so 1000 ms becomes 11000. The fraction of each 16.67 ms step
    // has to be carried: cut to 16 ms a frame, the clock would stand at 10600.
    EXPECT_EQ(Clock::nowMillis(), 11000);
    EXPECT_NEAR(Clock::monotonicSeconds() - start, 10.0, 1e-6);
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 1.f / 60.f);
}

// A window's recorded frames: paced by real time in whole microseconds, and fed back step by step
// the game sees the very same frame times and wall clock, to the last bit.
TEST_F(DirectorTest, PacedFramesReplayToTheSameTimesFromTheirRecordedSteps) {
    struct Seen {
        float dt;
        int64_t millis;
        double monotonic;
        int64_t micros;
    };
    std::vector<Seen> played;
    Clock::usePaced(1798186337374);
    for (int i = 0; i < 6; ++i) {
        // The pause falls before the fourth frame, which is why played[3] is the one without a
        // measured step.
        if (i == 3)
            director->stopAnimation(), director->startAnimation(); // back from a pause
        frames(1, 1.0 / 60.0);
        played.push_back({director->getDeltaTime(), Clock::nowMillis(), Clock::monotonicSeconds(),
                          Clock::lastStepMicros()});
        // The sleep grows from 0.7 ms to 4.2 ms, so the recorded steps differ and a replay using
        // one fixed step would not match.
        std::this_thread::sleep_for(std::chrono::microseconds(700 * (i + 1)));
    }
    EXPECT_EQ(played[0].micros, -1) << "the first frame takes the interval";
    EXPECT_EQ(played[3].micros, -1) << "and so does the first after a pause";
    EXPECT_GT(played[2].micros, 0);

    // The replay must start from the same wall clock millisecond as the paced run, or the compared
    // times differ from the first frame on.
    Clock::useSimulated(1798186337374);
    for (const Seen& p : played) {
        // A step of -1 means none was measured, so the interval stands in for it, as it did when
        // played. Other steps go from whole microseconds back to seconds.
        Clock::setNextStep(p.micros < 0 ? 1.0 / 60.0 : static_cast<double>(p.micros) * 1e-6);
        frames(1, 1.0 / 60.0);
        EXPECT_EQ(director->getDeltaTime(), p.dt);
        EXPECT_EQ(Clock::nowMillis(), p.millis);
        EXPECT_EQ(Clock::monotonicSeconds(), p.monotonic);
    }
}

// Touches from any platform (or a recording) reach the game finite and within reach of its maths.
TEST_F(DirectorTest, QueuedTouchesAreClampedToFiniteDesignPoints) {
    // Each coordinate is bounded on its own: a NaN x becomes 0 while its y of 7 is kept. A finite
    // point just outside the design area, such as y = -3, passes unchanged.
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        Vec2 given, queued;
    } cases[] = {
        {Vec2(420.5f, -3.f), Vec2(420.5f, -3.f)},
        {Vec2(inf, -inf), Vec2(1e6f, -1e6f)},
        {Vec2(3e38f, -1e30f), Vec2(1e6f, -1e6f)},
        {Vec2(nan, 7.f), Vec2(0.f, 7.f)},
    };
    for (const auto& c : cases) {
        director->queueTouch(TouchPhase::Began, 1, c.given);
        // Read straight from the queue with no frame run, so the clamping has to happen on
        // queueing and not on delivery.
        const auto& r = director->pendingInput().back();
        EXPECT_EQ(r.location.x, c.queued.x) << c.given.x << "," << c.given.y;
        EXPECT_EQ(r.location.y, c.queued.y) << c.given.x << "," << c.given.y;
    }
}

// Asked-for steps (replays) are never endless, negative or NaN.
TEST_F(DirectorTest, AskedForStepsAreCutToTheLongestStep) {
    const struct {
        double asked, taken;
    } cases[] = {
        {0.25, 0.25},
        {1e308, Clock::kLongestStep},
        {std::numeric_limits<double>::infinity(), Clock::kLongestStep},
        {std::numeric_limits<double>::quiet_NaN(), 0.0},
        {-1.0, 0.0},
    };
    Clock::useSimulated(1000);
    for (const auto& c : cases) {
        Clock::setNextStep(c.asked);
        // The step asked for wins over the interval given here: asking for 0.25 makes a frame of
        // 0.25 s, not 1/60 s.
        frames(1, 1.0 / 60.0);
        EXPECT_EQ(Clock::lastStep(), c.taken) << c.asked;
    }
}

// The height asked for is kept and the width becomes height times the frame's aspect. A 2400x1080
// frame at height 640 gives 640 * 2400 / 1080 = 1422.2222, wider than the 1136 asked for.
TEST_F(DirectorTest, DesignWidthFollowsTheScreenAspectAtFixedHeight) {
    struct Case {
        Size frame;
        Size asked;
        Size design;
    } cases[] = {
        {{1136, 640}, {1136, 640}, {1136, 640}},
        {{1024, 768}, {960, 720}, {960, 720}},
        {{1280, 800}, {1136, 640}, {1024, 640}}, // 16:10: narrower than asked, nothing cropped
        {{2400, 1080}, {1136, 640}, {1422.2222f, 640}},
    };
    for (const Case& c : cases) {
        director->setView(std::make_unique<HeadlessView>(c.frame));
        director->setDesignResolutionSize(c.asked.width, c.asked.height);
        EXPECT_NEAR(director->getWinSize().width, c.design.width, 1e-3);
        EXPECT_EQ(director->getWinSize().height, c.design.height);
        EXPECT_EQ(director->getVisibleSize(), director->getWinSize());
        EXPECT_EQ(director->getVisibleOrigin(), Vec2(0, 0));
    }
}

TEST_F(DirectorTest, HooksCanRemoveThemselves) {
    int calls = 0;
    int id = 0;
    // The hook captures id by reference because its value is known only once the call returns,
    // which is before the first frame runs it. Removing it from inside its own call must leave the
    // director's run over the hooks intact.
    id = director->addBeforeSchedulerHook([&](float) {
        ++calls;
        director->removeBeforeSchedulerHook(id);
    });
    frames(3);
    EXPECT_EQ(calls, 1);
}

} // namespace

#include "engine/render/NullRenderer.h"

namespace {

TEST_F(DirectorTest, WithDrawingOffFramesRunLogicButDrawOnlyOnDemand) {
    auto renderer = std::make_unique<NullRenderer>(960, 640);
    // The director takes ownership on the next line, so this plain pointer is good only while the
    // director keeps that renderer.
    NullRenderer* null = renderer.get();
    director->setRenderer(std::move(renderer));
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, "t");
    director->setDrawingEnabled(false);
    frames(10);
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(null->getFramesPresented(), 0);
    // An explicit draw presents one frame although drawing is still switched off.
    director->drawFrame();
    EXPECT_EQ(null->getFramesPresented(), 1);
}

} // namespace

#include "engine/render/RendererFactory.h"

namespace {

TEST_F(DirectorTest, StatisticsLineIsDrawnOverTheSceneOnlyWhenAskedFor) {
    director->setRenderer(createOffscreenRenderer(960, 640));
    frames(2);
    // The scene stays the same throughout, so a change in the triangle count comes from the
    // statistics line alone, and switching it off must bring back exactly this number.
    const int plain = director->getRenderer()->getLastFrameStats().triangles;
    director->setDisplayStats(true);
    frames(2);
    EXPECT_GT(director->getRenderer()->getLastFrameStats().triangles, plain);
    director->setDisplayStats(false);
    frames(2);
    EXPECT_EQ(director->getRenderer()->getLastFrameStats().triangles, plain);
}

} // namespace
