/*
 * Checks how events posted to CommonMsgHandler wait in a queue and reach the connected receivers
 * at a later dispatch. Tests trigger that dispatch by hand through update or dispatchEvents, or
 * let the director's mainLoop do it. Events are passed as raw pointers that the handler then owns,
 * and CountedEvent::alive returning to zero shows they were freed. Receivers append to a Log, so a
 * single comparison covers who was called, for which event and in what order.
 */
#include "platform/CommonMsgHandler.h"

#include "engine/runtime/Director.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Counts the events in existence. The destructor overrides a virtual one, so a delete through
// BaseHttpObject* is counted too.
struct CountedEvent : BaseHttpObject {
    static inline std::atomic<int> alive{0};
    CountedEvent(int code, int index) : BaseHttpObject(code, 0, index, 0) { ++alive; }
    ~CountedEvent() override { --alive; }
};

// Writes "<name><index>" for every event into a shared log.
struct Receiver : MsgReceiver {
    Receiver(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}
    void didGetHttpData(BaseHttpObject* event) {
        log->push_back(name + std::to_string(event->index));
        // Runs after the log line, so an event is logged before the reaction to it. The check is
        // needed because calling an empty std::function throws.
        if (onEvent)
            onEvent(event);
    }
    std::string name;
    // Borrowed: the log must outlive every call to the receiver.
    std::vector<std::string>* log;
    std::function<void(BaseHttpObject*)> onEvent;
};

using Log = std::vector<std::string>;

TEST(CommonMsgHandler, EventsReachEveryReceiverInPostingOrderOnTheNextDispatch) {
    CommonMsgHandler handler;
    Log log;
    Receiver game("game", &log), login("login", &log);
    handler.connect(&game, &Receiver::didGetHttpData);
    handler.addHttpEvent(new CountedEvent(BaseHttpObject::CODE_PAY_SUCCESS, 1));
    handler.addHttpEvent(new CountedEvent(BaseHttpObject::CODE_PAY_SUCCESS, 2));
    handler.connect(&login, &Receiver::didGetHttpData); // connected after posting, before the frame
    EXPECT_TRUE(log.empty());

    handler.update(1.0f / 60);
    // Events go out one at a time, each to the receivers in connection order. The late receiver
    // gets both events because receivers are looked up at dispatch, not at posting.
    EXPECT_EQ(log, (Log{"game1", "login1", "game2", "login2"}));
    EXPECT_EQ(CountedEvent::alive, 0);
    EXPECT_EQ(handler.pendingEventCount(), 0u);
    // The queue is empty now, so a second dispatch delivers nothing twice.
    handler.dispatchEvents();
    EXPECT_EQ(log.size(), 4u);
}

TEST(CommonMsgHandler, DestroyedReceiversGetNothingMore) {
    CommonMsgHandler handler;
    Log log;
    auto first = std::make_unique<Receiver>("first", &log);
    auto second = std::make_unique<Receiver>("second", &log);
    auto third = std::make_unique<Receiver>("third", &log);
    handler.connect(first.get(), &Receiver::didGetHttpData);
    handler.connect(second.get(), &Receiver::didGetHttpData);
    handler.connect(third.get(), &Receiver::didGetHttpData);

    // Between frames.
    third.reset();
    handler.addHttpEvent(new CountedEvent(1, 1));
    handler.dispatchEvents();
    EXPECT_EQ(log, (Log{"first1", "second1"}));

    // During a dispatch: the first receiver's reaction destroys the second (a scene replaced).
    first->onEvent = [&](BaseHttpObject*) { second.reset(); };
    // Both events go out in one dispatch. On event 2 the first receiver destroys the second before
    // its turn, so "second2" is never logged; on event 3 the reset finds an empty pointer and does
    // nothing.
    handler.addHttpEvent(new CountedEvent(1, 2));
    handler.addHttpEvent(new CountedEvent(1, 3));
    handler.dispatchEvents();
    EXPECT_EQ(log, (Log{"first1", "second1", "first2", "first3"}));
    EXPECT_EQ(handler.getSignal().connectionCount(), 1u);

    // The receiver lives on but is no longer connected: event 4 reaches nobody and must still be
    // freed.
    first->disconnectAll();
    handler.addHttpEvent(new CountedEvent(1, 4));
    handler.dispatchEvents();
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(CountedEvent::alive, 0);
}

TEST(CommonMsgHandler, AReceiverMayPostWhileBeingCalled) {
    CommonMsgHandler handler;
    Log log;
    Receiver scene("scene", &log);
    handler.connect(&scene, &Receiver::didGetHttpData);
    // Only event 1 posts another, so the chain ends after one step.
    scene.onEvent = [&](BaseHttpObject* event) {
        if (event->index == 1)
            handler.addHttpEvent(new CountedEvent(1, 2));
    };
    handler.addHttpEvent(new CountedEvent(1, 1));
    handler.dispatchEvents(); // would deadlock if the lock were held across the receivers
    // An event posted during a dispatch waits for the next one; it does not extend the current
    // one.
    EXPECT_EQ(log, (Log{"scene1"}));
    handler.dispatchEvents();
    EXPECT_EQ(log, (Log{"scene1", "scene2"}));
}

TEST(CommonMsgHandler, ReceiverAndHandlerMayDieInEitherOrder) {
    Log log;
    Receiver outliving("outliving", &log);
    {
        CommonMsgHandler handler;
        // Declared after the handler, so it is destroyed before it, while the outer receiver
        // outlives the handler. One scope covers both orders.
        auto shortLived = std::make_unique<Receiver>("short", &log);
        handler.connect(&outliving, &Receiver::didGetHttpData);
        handler.connect(shortLived.get(), &Receiver::didGetHttpData);
        handler.addHttpEvent(new CountedEvent(1, 1)); // never dispatched: freed with the handler
    }
    EXPECT_EQ(CountedEvent::alive, 0);
    outliving.disconnectAll(); // must not touch the dead handler's signal
    EXPECT_TRUE(log.empty());
}

// The payment result comes from the Java side's threads; none may be lost or reordered per thread
// while the game thread keeps dispatching.
TEST(CommonMsgHandler, PostsFromManyThreadsAreAllDeliveredInEachThreadsOrder) {
    constexpr int kThreads = 8;
    constexpr int kEvents = 1000;
    CommonMsgHandler handler;
    Log unused;
    Receiver scene("scene", &unused);
    // Indexed by event->code, which carries the number of the posting thread. These counters need
    // no lock because receivers run on the thread that dispatches, here the test's own.
    std::vector<int> nextExpected(kThreads, 0);
    int delivered = 0;
    bool ordered = true;
    scene.onEvent = [&](BaseHttpObject* event) {
        const int thread = event->code;
        // Once false it stays false: if a thread's events arrived as 0, 1, 3, the 3 would meet an
        // expected 2.
        ordered = ordered && event->index == nextExpected[thread];
        nextExpected[thread] = event->index + 1;
        ++delivered;
    };
    handler.connect(&scene, &Receiver::didGetHttpData);

    std::atomic<int> finished{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop changes it; the rest is shared
        // by reference and outlives the joins below.
        posters.emplace_back([&, t] {
            for (int i = 0; i < kEvents; ++i)
                handler.addHttpEvent(new BaseHttpObject(t, 0, i, 0));
            // Counted after the thread's last post, so a count of 8 means that every event is
            // queued or delivered.
            ++finished;
        });
    }
    while (finished < kThreads)
        handler.dispatchEvents();
    for (auto& poster : posters)
        poster.join();
    // Picks up events posted after the loop's last dispatch but before it saw the final count.
    handler.dispatchEvents();

    EXPECT_EQ(delivered, kThreads * kEvents);
    EXPECT_TRUE(ordered);
    EXPECT_EQ(handler.pendingEventCount(), 0u);
}

TEST(CommonMsgHandler, SharedHandlerIsOneForTheProcess) {
    EXPECT_EQ(CommonMsgHandler::sharedMsgHandler(), CommonMsgHandler::sharedMsgHandler());
    EXPECT_NE(CommonMsgHandler::sharedMsgHandler(), nullptr);
}

} // namespace

namespace {

// The shared handler rides the director's frame: a receiver connecting is all it takes, also with
// a director created afresh after the previous one was destroyed.
TEST(CommonMsgHandler, SharedHandlerDispatchesEveryFrameOfTheDirector) {
    CommonMsgHandler* handler = CommonMsgHandler::sharedMsgHandler();
    handler->dispatchEvents(); // whatever earlier tests left
    for (int director = 0; director < 2; ++director) {
        Log log;
        Receiver scene("scene", &log);
        // Connecting is what attaches the shared handler to the current director. The second pass
        // needs this again, since destroying the director detached it.
        handler->connect(&scene, &Receiver::didGetHttpData);
        EXPECT_TRUE(handler->isAttachedToFrameLoop());
        // The pass number is the index, so the log must read "scene0" and then "scene1"; an event
        // left from the first pass would show.
        handler->addHttpEvent(new CountedEvent(BaseHttpObject::CODE_PAY_SUCCESS, director));
        EXPECT_TRUE(log.empty());
        eng::Director::getInstance()->mainLoop();
        EXPECT_EQ(log, (Log{"scene" + std::to_string(director)}));
        eng::Director::destroyInstance();
        EXPECT_FALSE(handler->isAttachedToFrameLoop());
    }
    EXPECT_EQ(CountedEvent::alive, 0);
}

TEST(CommonMsgHandler, AHandlerLeavesTheFrameLoopWhenItDies) {
    Log log;
    Receiver scene("scene", &log);
    {
        CommonMsgHandler handler;
        handler.attachToFrameLoop();
        handler.connect(&scene, &Receiver::didGetHttpData);
        handler.addHttpEvent(new CountedEvent(1, 7));
        eng::Director::getInstance()->mainLoop();
    }
    eng::Director::getInstance()->mainLoop(); // would call the dead handler
    eng::Director::destroyInstance();
    // The second mainLoop, run after the handler's death, must add nothing.
    EXPECT_EQ(log, (Log{"scene7"}));
}

} // namespace
