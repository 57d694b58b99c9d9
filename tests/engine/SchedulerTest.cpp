/*
 * Checks how the scheduler turns frame steps into timer and update calls. Most tests hang timers
 * on a node already in the scene and feed chosen steps straight to Scheduler::update(), so elapsed
 * time is exact and no real time passes. Callbacks count into locals captured by reference. Where
 * such a local would go out of scope before the fixture does its teardown, the timer's owner is
 * the node, the test's own key or a stack address used purely as an identity.
 */
#include "EngineFixture.h"

#include "engine/runtime/Scheduler.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

using namespace eng;

namespace {

class SchedulerTest : public EngineFixture {
protected:
    void SetUp() override {
        // Must run first: the scene the node joins is the fixture's. The node has to be in the
        // scene because timers of a node outside it are paused.
        EngineFixture::SetUp();
        node = Node::create();
        scene->addChild(node);
    }
    Scheduler& sched() { return *director->getScheduler(); }
    Node* node = nullptr;
};

// Calls depend on total time, not on how it is cut into frames. Three frames of 0.3 s make 0.9 s,
// which holds four whole intervals of 0.2 s; the remaining 0.1 s is owed nothing yet.
TEST_F(SchedulerTest, IntervalTimerOwesOneCallPerElapsedInterval) {
    struct Case {
        const char* name;
        float frame;
        int frames;
        int calls;
    } cases[] = {
        {"sixty small frames", 1.f / 60.f, 60, 5},
        {"one long frame", 1.f, 1, 5},
        {"frames that straddle ticks", 0.3f, 3, 4},
    };
    for (const Case& c : cases) {
        std::vector<float> dts;
        node->schedule([&](float dt) { dts.push_back(dt); }, 0.2f, "tick");
        for (int i = 0; i < c.frames; ++i)
            sched().update(c.frame);
        EXPECT_EQ(static_cast<int>(dts.size()), c.calls) << c.name;
        // Each catch-up call is handed the interval, not the length of the frame that triggered
        // it.
        for (float dt : dts)
            EXPECT_FLOAT_EQ(dt, 0.2f) << c.name;
        // The callback refers to this pass's vector, so it has to go before the pass ends.
        node->unschedule("tick");
    }
}

TEST_F(SchedulerTest, RepeatAndDelayGiveRepeatPlusOneCalls) {
    std::vector<double> at;
    double now = 0;
    // Interval 1 s, two repeats, first call after 0.5 s: calls fall at 0.5, 1.5 and 2.5, and then
    // the timer removes itself.
    node->schedule([&](float) { at.push_back(now); }, 1.f, 2, 0.5f, "r");
    for (int i = 0; i < 100; ++i) {
        // Advanced before the update, so a callback records the time at the end of its frame.
        // Recorded times are multiples of 0.05, and the tight tolerance below therefore demands
        // the exact frame.
        now += 0.05;
        sched().update(0.05f);
    }
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[0], 0.5, 1e-6);
    EXPECT_NEAR(at[1], 1.5, 1e-6);
    EXPECT_NEAR(at[2], 2.5, 1e-6);
    EXPECT_FALSE(node->isScheduled("r"));
}

TEST_F(SchedulerTest, OnceTimerThatReschedulesItselfFiresAgain) {
    // The gift offer pattern: a one-shot that, when it fires, books the next one under its own key.
    int fired = 0;
    std::function<void(float)> offer = [&](float) {
        ++fired;
        // Books the same key while the one-shot under it is still firing; finishing the old shot
        // must not remove the new one. After the calls at 1 s and 3 s, the next is due at 5 s and
        // still pending.
        node->scheduleOnce(offer, 2.f, "offer");
    };
    node->scheduleOnce(offer, 1.f, "offer");
    for (int i = 0; i < 45; ++i)
        sched().update(0.1f); // 4.5 s: fires at 1 and 3
    EXPECT_EQ(fired, 2);
    EXPECT_TRUE(node->isScheduled("offer"));
}

TEST_F(SchedulerTest, ReschedulingARunningTimerRenewsItsInterval) {
    int fired = 0;
    node->schedule([&](float) { ++fired; }, 1.f, "t");
    sched().update(0.9f);
    node->schedule([&](float) { ++fired; }, 2.f, "t");
    sched().update(0.9f);
    // Under the old 1 s interval, 0.9 + 0.9 = 1.8 s would already have fired.
    EXPECT_EQ(fired, 0) << "the renewed timer counts its new interval from the renewal";
    sched().update(1.2f);
    // 2.1 s have now passed since the renewal, enough for one call at 2 s.
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, UnscheduleFromInsideACallbackAndForAWholeTarget) {
    int a = 0, b = 0;
    node->schedule(
        [&](float) {
            ++a;
            node->unschedule("a");
        },
        0.1f, "a");
    node->schedule([&](float) { ++b; }, "b");
    // This step owes the 0.1 s timer ten calls, but it unschedules itself in the first. The timer
    // without an interval gets one call per frame, however long the frame is.
    sched().update(1.f);
    EXPECT_EQ(a, 1) << "no further catch-up calls after unscheduling itself";
    EXPECT_EQ(b, 1);
    node->unscheduleAllCallbacks();
    sched().update(1.f);
    EXPECT_EQ(b, 1);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityBeforeTimers) {
    std::vector<std::string> order;
    // Only the addresses matter, as distinct target keys. Registration runs timer, late, early,
    // the reverse of the expected order, so arrival order cannot produce the result.
    int targets[3];
    sched().schedule([&](float) { order.push_back("timer"); }, &targets[0], 0.f, false, "t");
    sched().scheduleUpdate([&](float) { order.push_back("late"); }, &targets[1], 5, false);
    sched().scheduleUpdate([&](float) { order.push_back("early"); }, &targets[2], -5, false);
    sched().update(0.016f);
    EXPECT_THAT(order, ::testing::ElementsAre("early", "late", "timer"));
    // The callbacks and keys refer to locals of this test, so nothing may stay registered.
    sched().unscheduleAll();
}

TEST_F(SchedulerTest, TimersOfANodeOutsideTheSceneWaitUntilItEnters) {
    Node* loose = Node::create();
    int fired = 0;
    loose->schedule([&](float) { ++fired; }, 0.5f, "w");
    sched().update(1.f);
    EXPECT_EQ(fired, 0);
    scene->addChild(loose);
    sched().update(1.f);
    // Two calls for the one second spent in the scene; the second that passed before entering is
    // not made up for.
    EXPECT_EQ(fired, 2);
    loose->retain();
    // Without cleanup the timer is kept but paused, and the retain keeps the node alive once the
    // tree lets go.
    loose->removeFromParentAndCleanup(false);
    sched().update(1.f);
    EXPECT_EQ(fired, 2) << "paused again once it left";
    loose->release();
}

TEST_F(SchedulerTest, TimerAddedDuringAFrameStartsCountingNextFrame) {
    int inner = 0;
    node->scheduleOnce([&](float) { node->schedule([&](float) { ++inner; }, "every"); }, 0.1f, "spawn");
    sched().update(0.5f);
    // The one-shot fires at 0.1 s of a 0.5 s frame, yet the timer it adds gets nothing of that
    // frame.
    EXPECT_EQ(inner, 0);
    sched().update(0.5f);
    EXPECT_EQ(inner, 1);
}

// A frame of any length ends: the catch-up is capped and the backlog dropped, so the next frame
// runs as usual. Before, 1e9 s looped for hours and infinity for ever.
TEST_F(SchedulerTest, CatchUpInOneFrameIsBoundedWhateverTheStep) {
    const struct {
        const char* name;
        float frame;
        int calls; // in that frame
    } cases[] = {
        {"ten intervals", 1.f, 10},
        {"a thousand intervals", 100.f, 1000},
        {"an hour", 3600.f, 1000},
        {"1e9 seconds", 1e9f, 1000},
        {"1e30 seconds", 1e30f, 1000},
        {"infinity", std::numeric_limits<float>::infinity(), 0},
        {"NaN", std::numeric_limits<float>::quiet_NaN(), 0},
        {"negative", -5.f, 0},
    };
    for (const auto& c : cases) {
        int calls = 0;
        // Starts out negative, so the check below also fails if the update is never called.
        float updateDt = -1.f;
        node->schedule([&](float) { ++calls; }, 0.1f, "tick");
        int target = 0;
        sched().scheduleUpdate([&](float dt) { updateDt = dt; }, &target, 0, false);
        sched().update(c.frame);
        EXPECT_EQ(calls, c.calls) << c.name;
        EXPECT_TRUE(std::isfinite(updateDt) && updateDt >= 0.f) << c.name << ": update given " << updateDt;
        calls = 0;
        sched().update(0.1f);
        // Exactly one call shows that neither a leftover backlog nor a bad step has upset the
        // timer's count.
        EXPECT_EQ(calls, 1) << c.name << ": the next frame fires as usual";
        node->unschedule("tick");
        sched().unscheduleUpdate(&target);
    }
}

} // namespace
