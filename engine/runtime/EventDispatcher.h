#pragma once
// Delivers touches and keys to listeners. Order: fixed priorities below 0 (lowest first), then the
// scene-graph listeners, the node drawn on top first, then fixed priorities above 0. A listener
// whose node is not running (or is paused) is skipped. Listeners added or removed while an event is
// being delivered take effect safely: removed ones get nothing more, added ones start with the next.
#include "engine/base/Types.h"
#include "engine/runtime/EventListener.h"

#include <deque>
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
    /// Touches that began and have not yet ended or been cancelled.
    size_t getTouchCount() const { return m_touches.size(); }
    /// Cancels every touch in progress (focus lost, scene replaced).
    void cancelAllTouches();
    void dispatchKey(KeyCode code, bool pressed);

private:
    /// Delivery order of one listener type, kept until the tree, the running scene or the listener
    /// set changes; rebuilding it reuses its buffers, so a steady frame allocates nothing here.
    struct OrderCache {
        std::vector<EventListener*> order;
        unsigned long treeVersion = 0;
        unsigned long listenerVersion = 0;
        const Node* scene = nullptr;
        bool valid = false;
    };
    const std::vector<EventListener*>& orderedListeners(EventListener::Type type);
    /// A reusable copy of the order for the dispatch at the current nesting depth.
    std::vector<EventListener*>& snapshot(EventListener::Type type);
    void numberInDrawOrder(Node* node, unsigned& counter);
    bool isDeliverable(const EventListener* listener) const;
    void registerListener(EventListener* listener, Node* node, int fixedPriority);
    void commitPending();

    OrderCache m_orders[2];
    unsigned long m_listenerVersion = 1;
    std::vector<const Node*> m_targets;                  ///< nodes with scene-graph listeners, sorted
    std::vector<unsigned> m_targetDepth;                 ///< draw-order number per target
    std::deque<std::vector<EventListener*>> m_snapshots; ///< one per dispatch depth (stable addresses)
    std::vector<EventListener*> m_listeners;
    std::vector<EventListener*> m_pending; ///< added during dispatch
    std::map<int, Touch*> m_touches;       ///< touches in progress, by id
    int m_dispatching = 0;
    unsigned long m_nextSerial = 1;
};

} // namespace eng
