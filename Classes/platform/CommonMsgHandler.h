#pragma once
// The event queue that carries outside results (a purchase reported by the Java side, possibly on
// another thread) into the game. Posting is thread-safe; dispatch and the receiver connections
// belong to the game thread.
#include "platform/BaseHttpObject.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class MsgSignal;

/// Base of every object that connects to a MsgSignal: its connections are cut when it is
/// destroyed, so a signal never calls a dead receiver. Game thread only.
class MsgReceiver {
public:
    MsgReceiver() = default;
    // A copy is a new receiver: it holds no connections of its own yet.
    MsgReceiver(const MsgReceiver&) {}
    MsgReceiver& operator=(const MsgReceiver&) { return *this; }
    virtual ~MsgReceiver();

    /// Cuts every connection this receiver holds.
    void disconnectAll();

private:
    friend class MsgSignal;
    std::vector<MsgSignal*> m_signals; // one entry per connection
};

/// A one-argument signal: emit() calls the connected member functions in connection order.
class MsgSignal {
public:
    MsgSignal() = default;
    MsgSignal(const MsgSignal&) = delete;
    MsgSignal& operator=(const MsgSignal&) = delete;
    ~MsgSignal();

    template <typename R> void connect(R* receiver, void (R::*method)(BaseHttpObject*)) {
        connectSlot(receiver, [receiver, method](BaseHttpObject* event) { (receiver->*method)(event); });
    }
    /// Cuts every connection of the receiver; safe while emitting (it is then not called again).
    void disconnect(MsgReceiver* receiver);
    /// Calls the receivers connected when the call starts; those connected meanwhile wait for the next.
    void emit(BaseHttpObject* event);
    std::size_t connectionCount() const;

private:
    friend class MsgReceiver;
    struct Slot {
        MsgReceiver* receiver; // null once disconnected
        std::function<void(BaseHttpObject*)> call;
    };

    void connectSlot(MsgReceiver* receiver, std::function<void(BaseHttpObject*)> call);
    /// Drops the receiver's slots without touching its own list (it is going away).
    void forget(MsgReceiver* receiver);
    void compact();

    // Slots are held by pointer so that one running its call survives connects that grow the list;
    // dead slots are swept only when no emit is running.
    std::vector<std::unique_ptr<Slot>> m_slots;
    int m_emitting = 0;
};

class CommonMsgHandler {
public:
    /// The process-wide handler, created on first use (from any thread) and never destroyed. It
    /// follows the frame loop: once a receiver connects (on the game thread) the director calls
    /// update() every frame, before the scheduler.
    static CommonMsgHandler* sharedMsgHandler();

    /// A handler of one's own (tests) is dispatched by hand, unless attachToFrameLoop() is called.
    CommonMsgHandler() = default;
    CommonMsgHandler(const CommonMsgHandler&) = delete;
    CommonMsgHandler& operator=(const CommonMsgHandler&) = delete;
    /// Leaves the frame loop and frees the events still queued.
    ~CommonMsgHandler();

    /// Queues the event for the next dispatch and takes ownership of it. Any thread.
    void addHttpEvent(BaseHttpObject* event);

    /// Hands every queued event, in posting order, to every connected receiver, then frees it.
    /// Game thread. The lock is not held while receivers run, so they may post (the event then
    /// waits a frame); a second call in the same frame finds nothing to do.
    void dispatchEvents();
    /// The per-frame callback: dispatches.
    void update(float dt);

    /// Has the director call update() every frame. Game thread; calling it again does nothing,
    /// unless the director was replaced since, which then gets the hook.
    void attachToFrameLoop();
    bool isAttachedToFrameLoop() const { return m_hookId >= 0; }

    /// Game thread.
    template <typename R> void connect(R* receiver, void (R::*method)(BaseHttpObject*)) {
        m_signal.connect(receiver, method);
        // Connecting happens on the game thread, creation may not: the director is touched here.
        if (m_followsFrameLoop)
            attachToFrameLoop();
    }
    void disconnect(MsgReceiver* receiver) { m_signal.disconnect(receiver); }
    MsgSignal& getSignal() { return m_signal; }

    /// Events posted and not yet dispatched. Any thread.
    std::size_t pendingEventCount() const;

private:
    struct HookGuard;

    std::deque<std::unique_ptr<BaseHttpObject>> m_queue;
    mutable std::mutex m_mutex;
    MsgSignal m_signal;
    bool m_dispatching = false;
    bool m_followsFrameLoop = false;
    int m_hookId = -1; // the director's hook; reset when the director drops it
};
