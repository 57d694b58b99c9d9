/*
 * Events are queued by addHttpEvent() under a mutex, swapped out as one batch by dispatchEvents(),
 * and passed to the connected receivers one after another. A connection is recorded twice, as a
 * slot in the signal and as an entry in the receiver's list, so whichever side dies first can
 * clear the other's pointer to it. Cutting a connection nulls its slot at once, while the slot
 * itself is erased once no emit is running. The director's hook drives the dispatch, and a guard
 * inside it resets the hook id when the hook goes away.
 */
#include "platform/CommonMsgHandler.h"

#include "engine/runtime/Director.h"

#include <algorithm>
#include <utility>

MsgReceiver::~MsgReceiver() { disconnectAll(); }

void MsgReceiver::disconnectAll() {
    // Moved out first, so the loop walks a list that nothing else can reach. A receiver connected
    // twice to one signal has it here twice; the second forget() then finds no slot left to null.
    std::vector<MsgSignal*> signals = std::move(m_signals);
    m_signals.clear();
    for (MsgSignal* signal : signals)
        signal->forget(this);
}

MsgSignal::~MsgSignal() {
    for (auto& slot : m_slots) {
        if (!slot->receiver)
            continue;
        auto& signals = slot->receiver->m_signals;
        // One entry goes per live slot, matching the one entry connectSlot() pushed for it.
        auto it = std::find(signals.begin(), signals.end(), this);
        if (it != signals.end())
            signals.erase(it);
    }
}

void MsgSignal::connectSlot(MsgReceiver* receiver, std::function<void(BaseHttpObject*)> call) {
    if (!receiver)
        return;
    m_slots.push_back(std::make_unique<Slot>(Slot{receiver, std::move(call)}));
    receiver->m_signals.push_back(this);
}

void MsgSignal::disconnect(MsgReceiver* receiver) {
    if (!receiver)
        return;
    auto& signals = receiver->m_signals;
    signals.erase(std::remove(signals.begin(), signals.end(), this), signals.end());
    forget(receiver);
}

void MsgSignal::forget(MsgReceiver* receiver) {
    for (auto& slot : m_slots) {
        if (slot->receiver == receiver)
            slot->receiver = nullptr;
    }
    compact();
}

void MsgSignal::compact() {
    // An emit further up the stack is walking m_slots by index and may be inside a slot's
    // function: erasing now would shift the indices or destroy the function while it runs.
    if (m_emitting)
        return;
    m_slots.erase(
        std::remove_if(m_slots.begin(), m_slots.end(), [](const auto& slot) { return !slot->receiver; }),
        m_slots.end());
}

void MsgSignal::emit(BaseHttpObject* event) {
    // A count, not a flag: a receiver that emits again takes it from 1 to 2 and back to 1, and the
    // sweep still waits for the outer loop.
    ++m_emitting;
    const std::size_t connected = m_slots.size();
    for (std::size_t i = 0; i < connected; ++i) {
        Slot* slot = m_slots[i].get();
        if (slot->receiver)
            slot->call(event);
    }
    --m_emitting;
    compact();
}

std::size_t MsgSignal::connectionCount() const {
    return std::count_if(m_slots.begin(), m_slots.end(),
                         [](const auto& slot) { return slot->receiver != nullptr; });
}

CommonMsgHandler* CommonMsgHandler::sharedMsgHandler() {
    // Kept for the process: receivers and late posts from the Java side may outlive static teardown.
    static CommonMsgHandler* instance = [] {
        auto* handler = new CommonMsgHandler();
        handler->m_followsFrameLoop = true;
        return handler;
    }();
    return instance;
}

// Travels inside the director's hook: when the director drops the hook (removed, or the director
// destroyed) the handler learns it is no longer called.
struct CommonMsgHandler::HookGuard {
    CommonMsgHandler* handler;
    ~HookGuard() { handler->m_hookId = -1; }
};

CommonMsgHandler::~CommonMsgHandler() {
    if (m_hookId >= 0)
        eng::Director::getInstance()->removeBeforeSchedulerHook(m_hookId);
}

void CommonMsgHandler::attachToFrameLoop() {
    if (m_hookId >= 0)
        return;
    // Shared because std::function needs copyable captures: a guard held by value would reset the
    // id whenever a temporary copy died.
    std::shared_ptr<HookGuard> guard(new HookGuard{this});
    const int id =
        eng::Director::getInstance()->addBeforeSchedulerHook([this, guard](float dt) { update(dt); });
    m_hookId = id;
}

void CommonMsgHandler::addHttpEvent(BaseHttpObject* event) {
    if (!event)
        return;
    std::unique_ptr<BaseHttpObject> owned(event);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.push_back(std::move(owned));
}

void CommonMsgHandler::dispatchEvents() {
    // A receiver pumping the queue from inside a dispatch would hand out later events first.
    if (m_dispatching)
        return;
    // Most frames carry no event; an empty queue costs no batch (a deque allocates when made).
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_queue.empty())
            return;
    }
    std::deque<std::unique_ptr<BaseHttpObject>> batch;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        batch.swap(m_queue);
    }
    m_dispatching = true;
    // Clears the flag even if a receiver throws; left set, it would make later dispatches return
    // at once.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_dispatching};
    while (!batch.empty()) {
        // Freed at the end of this pass, so a receiver must not keep the pointer.
        std::unique_ptr<BaseHttpObject> event = std::move(batch.front());
        batch.pop_front();
        m_signal.emit(event.get());
    }
}

void CommonMsgHandler::update(float) { dispatchEvents(); }

std::size_t CommonMsgHandler::pendingEventCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queue.size();
}
