#pragma once
// Delivers touches and keys to listeners. Order: fixed priorities below 0 (lowest first), then the
// scene-graph listeners, the node drawn on top first, then fixed priorities above 0. A listener
// whose node is not running (or is paused) is skipped. Listeners added or removed while an event is
// being delivered take effect safely: removed ones get nothing more, added ones start with the next.
#include "engine/base/Types.h"
#include "engine/runtime/EventListener.h"

#include <map>
#include <vector>

namespace eng {

class Node;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    /// The dispatcher takes a reference to the listener.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// `priority` must not be 0 (that is the scene graph's place); 0 is treated as 1.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node);
    void resumeEventListenersForTarget(Node* node);
    size_t getListenerCount() const;

    /// One touch event (location in design points); the dispatcher keeps the Touch between phases.
    void dispatchTouch(TouchPhase phase, int touchId, const Vec2& location);
    /// Cancels every touch in progress (focus lost, scene replaced).
    void cancelAllTouches();
    void dispatchKey(KeyCode code, bool pressed);

private:
    std::vector<EventListener*> orderedListeners(EventListener::Type type);
    bool isDeliverable(const EventListener* listener) const;
    void commitPending();

    std::vector<EventListener*> m_listeners;
    std::vector<EventListener*> m_pending; ///< added during dispatch
    std::map<int, Touch*> m_touches;       ///< touches in progress, by id
    int m_dispatching = 0;
    unsigned long m_nextSerial = 1;
};

} // namespace eng
