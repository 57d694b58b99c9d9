/*
 * Keeps the registered listeners, works out who hears an event first, and delivers touches and
 * keys to them. Each dispatch walks its own retained snapshot of a cached order, so handlers may
 * add or remove listeners, or dispatch again, while it runs. m_dispatching counts the nesting:
 * above zero, additions wait in m_pending and removals only clear a flag, until commitPending
 * settles both after the outermost dispatch. A touch is offered in order when it begins, and its
 * later phases go just to the listeners that claimed it.
 */
#include "engine/runtime/EventDispatcher.h"

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>

namespace eng {

namespace {
// A dispatch in progress holds a reference to every listener it may call.
struct RetainAll {
    // Refers to the caller's list rather than copying it, so the list must hold the same entries
    // until the destructor releases them.
    explicit RetainAll(std::vector<EventListener*>& l) : list(l) {
        for (auto* x : list)
            x->retain();
    }
    ~RetainAll() {
        for (auto* x : list)
            x->release();
    }
    std::vector<EventListener*>& list;
};
} // namespace

// Each entry in either list owns the reference registerListener took, and each entry in m_touches
// the one dispatchTouch took.
EventDispatcher::~EventDispatcher() {
    for (auto& [id, touch] : m_touches)
        touch->release();
    m_touches.clear();
    for (EventListener* l : m_listeners)
        l->release();
    for (EventListener* l : m_pending)
        l->release();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    assert(listener && node && !listener->m_registered && "listener is null or already registered");
    if (!listener || !node || listener->m_registered)
        return;
    registerListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    assert(listener && !listener->m_registered && "listener is null or already registered");
    if (!listener || listener->m_registered)
        return;
    // Elsewhere a priority of 0 means that the listener is ordered by its node, and there is no
    // node here.
    if (priority == 0) {
        logWarning("engine", "a fixed listener priority of 0 is the scene graph's; using 1");
        priority = 1;
    }
    registerListener(listener, nullptr, priority);
}

// Listeners added while an event is being dispatched wait in m_pending until it ends.
void EventDispatcher::registerListener(EventListener* listener, Node* node, int fixedPriority) {
    listener->m_node = node;
    listener->m_fixedPriority = fixedPriority;
    listener->m_paused = false;
    listener->m_registered = true;
    // Breaks ties by registration order; a listener registered again gets a new serial and goes
    // behind its equals.
    listener->m_serial = m_nextSerial++;
    listener->retain();
    (m_dispatching ? m_pending : m_listeners).push_back(listener);
    ++m_listenerVersion;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->m_registered)
        return;
    listener->m_registered = false;
    // Makes the cached orders stale, so none that still holds this pointer is used after the
    // listener has been freed.
    ++m_listenerVersion;
    if (auto* touch = dynamic_cast<EventListenerTouchOneByOne*>(listener))
        touch->m_claimed.clear();
    if (m_dispatching)
        return; // swept by commitPending
    for (auto* list : {&m_listeners, &m_pending}) {
        auto it = std::find(list->begin(), list->end(), listener);
        if (it != list->end()) {
            list->erase(it);
            listener->release();
            return;
        }
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    if (!node)
        return;
    // Collected first, because removeEventListener erases from the lists walked here.
    std::vector<EventListener*> doomed;
    for (auto* list : {&m_listeners, &m_pending})
        for (EventListener* l : *list)
            if (l->m_registered && l->m_node == node)
                doomed.push_back(l);
    for (EventListener* l : doomed) {
        l->m_node = nullptr;    // the node may be dying; a listener kept by the game must not point at it
        removeEventListener(l); // may free the listener
    }
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> all = m_listeners;
    all.insert(all.end(), m_pending.begin(), m_pending.end());
    for (EventListener* l : all)
        removeEventListener(l);
}

// Needs no version change: the order stays the same and isDeliverable reads the flag before each
// call, so a pause also affects the rest of a dispatch in progress.
void EventDispatcher::pauseEventListenersForTarget(Node* node) {
    for (auto* list : {&m_listeners, &m_pending})
        for (EventListener* l : *list)
            if (l->m_node == node)
                l->m_paused = true;
}

void EventDispatcher::resumeEventListenersForTarget(Node* node) {
    for (auto* list : {&m_listeners, &m_pending})
        for (EventListener* l : *list)
            if (l->m_node == node)
                l->m_paused = false;
}

size_t EventDispatcher::getListenerCount() const {
    size_t n = 0;
    for (auto* list : {&m_listeners, &m_pending})
        for (EventListener* l : *list)
            if (l->m_registered)
                ++n;
    return n;
}

// Asked right before each delivery rather than when the snapshot is taken, so whatever an earlier
// handler removed, paused or disabled is skipped. A fixed priority needs no node; a scene graph
// listener needs one that is running.
bool EventDispatcher::isDeliverable(const EventListener* l) const {
    if (!l->m_registered || !l->m_enabled || l->m_paused || !l->checkAvailable())
        return false;
    if (l->m_fixedPriority != 0)
        return true;
    return l->m_node && l->m_node->isRunning();
}

// Numbers nodes in draw order (children below, the node, children above), so a larger number is
// drawn later, on top; only the nodes that carry listeners keep their number.
void EventDispatcher::numberInDrawOrder(Node* node, unsigned& counter) {
    // The split below relies on children sorted by z order, negative ones first.
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        numberInDrawOrder(children[i], counter);
    // Counts before storing, so walked nodes start at 1 and 0 is left for nodes outside the scene.
    // A node with children at z -1 and 2 gives 1 to the first child, 2 to itself and 3 to the
    // other child.
    ++counter;
    auto it = std::lower_bound(m_targets.begin(), m_targets.end(), node);
    if (it != m_targets.end() && *it == node)
        m_targetDepth[static_cast<size_t>(it - m_targets.begin())] = counter;
    for (; i < children.size(); ++i)
        numberInDrawOrder(children[i], counter);
}

const std::vector<EventListener*>& EventDispatcher::orderedListeners(EventListener::Type type) {
    OrderCache& cache = m_orders[type == EventListener::Type::TouchOneByOne ? 0 : 1];
    const Node* scene = Director::getInstance()->getRunningScene();
    // Rebuilt only when the node tree, the set of listeners or the running scene has changed;
    // otherwise an event costs no tree walk and no sort.
    if (cache.valid && cache.treeVersion == Node::getTreeVersion() &&
        cache.listenerVersion == m_listenerVersion && cache.scene == scene)
        return cache.order;

    std::vector<EventListener*>& result = cache.order;
    result.clear();
    m_targets.clear();
    for (EventListener* l : m_listeners)
        if (l->m_registered && l->m_type == type) {
            result.push_back(l);
            if (l->m_fixedPriority == 0 && l->m_node)
                m_targets.push_back(l->m_node);
        }
    // Sorted for the binary searches here and in numberInDrawOrder, and made unique because one
    // node may carry several listeners.
    std::sort(m_targets.begin(), m_targets.end());
    m_targets.erase(std::unique(m_targets.begin(), m_targets.end()), m_targets.end());
    m_targetDepth.assign(m_targets.size(), 0u); // outside the running scene: lowest
    if (!m_targets.empty() && scene) {
        unsigned counter = 0;
        numberInDrawOrder(const_cast<Node*>(scene), counter);
    }
    // Negative priorities come first, then the scene graph, then positive ones. Priorities 2 and
    // -5 with nodes at depths 3 and 7 are served as -5, depth 7, depth 3, 2.
    auto group = [](const EventListener* l) {
        return l->m_fixedPriority < 0 ? 0 : l->m_fixedPriority == 0 ? 1 : 2;
    };
    auto depth = [this](const EventListener* l) -> unsigned {
        auto it = std::lower_bound(m_targets.begin(), m_targets.end(), l->m_node);
        return it != m_targets.end() && *it == l->m_node
                   ? m_targetDepth[static_cast<size_t>(it - m_targets.begin())]
                   : 0u;
    };
    // Serials are unique, so the order is total and a plain sort needs no scratch buffer.
    std::sort(result.begin(), result.end(), [&](const EventListener* a, const EventListener* b) {
        const int ga = group(a), gb = group(b);
        if (ga != gb)
            return ga < gb;
        if (ga == 1) {
            const unsigned da = depth(a), db = depth(b);
            if (da != db)
                return da > db;
        } else if (a->m_fixedPriority != b->m_fixedPriority) {
            return a->m_fixedPriority < b->m_fixedPriority;
        }
        return a->m_serial < b->m_serial;
    });
    // Sorting children above may not move the version, but it must be read after the walk.
    cache.treeVersion = Node::getTreeVersion();
    cache.listenerVersion = m_listenerVersion;
    cache.scene = scene;
    cache.valid = true;
    return result;
}

std::vector<EventListener*>& EventDispatcher::snapshot(EventListener::Type type) {
    const std::vector<EventListener*>& order = orderedListeners(type);
    // Each nesting level has its own buffer, so a dispatch from inside a handler does not
    // overwrite the list its caller is walking. Callers must take the snapshot before raising
    // m_dispatching: the outermost one uses index 0, the next index 1.
    const size_t depth = static_cast<size_t>(m_dispatching);
    if (m_snapshots.size() <= depth)
        m_snapshots.resize(depth + 1);
    std::vector<EventListener*>& copy = m_snapshots[depth];
    copy.assign(order.begin(), order.end());
    return copy;
}

void EventDispatcher::commitPending() {
    if (m_dispatching)
        return;
    for (auto it = m_listeners.begin(); it != m_listeners.end();) {
        if (!(*it)->m_registered) {
            (*it)->release();
            it = m_listeners.erase(it);
        } else {
            ++it;
        }
    }
    // A nested dispatch may have cached an order after the listener was added but while it still
    // sat in m_pending. That cache carries the current version yet lacks the listener, so the
    // version has to move again.
    if (!m_pending.empty())
        ++m_listenerVersion;
    for (EventListener* l : m_pending) {
        if (l->m_registered)
            m_listeners.push_back(l);
        else
            l->release();
    }
    m_pending.clear();
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int touchId, const Vec2& location) {
    Touch* touch = nullptr;
    auto found = m_touches.find(touchId);
    if (phase == TouchPhase::Began) {
        // The id is still in use, so its old touch is cancelled first; listeners drop their claims
        // on it before the new touch is offered.
        if (found != m_touches.end())
            dispatchTouch(TouchPhase::Cancelled, touchId, found->second->getLocation());
        touch = Touch::create(touchId, location);
        touch->retain();
        m_touches[touchId] = touch;
    } else {
        if (found == m_touches.end())
            return; // a move or end without a begin (e.g. began before a scene change)
        touch = found->second;
        touch->setLocation(location);
    }
    // Keeps the touch alive for this call even if a handler's nested dispatch ends the same id and
    // drops the map's reference.
    touch->retain();

    std::vector<EventListener*>& listeners = snapshot(EventListener::Type::TouchOneByOne);
    RetainAll hold(listeners);
    ++m_dispatching;
    Event event(Event::Type::Touch);
    for (EventListener* base : listeners) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(base);
        if (phase == TouchPhase::Began) {
            if (!isDeliverable(l))
                continue;
            // Checks registration again because the handler may have removed its own listener,
            // which already cleared the claims.
            if (l->onTouchBegan(touch, &event) && l->m_registered) {
                l->m_claimed.insert(touchId);
                // Swallowing hides the touch from the listeners further down; a claim without it
                // lets them claim the same touch too.
                if (l->m_swallow)
                    break;
            }
        } else {
            if (!l->m_claimed.count(touchId))
                continue;
            // The claim goes before the deliverable check, so a listener paused when the touch
            // ends misses the callback but keeps no stale claim.
            if (phase != TouchPhase::Moved)
                l->m_claimed.erase(touchId);
            if (!isDeliverable(l))
                continue;
            auto& handler = phase == TouchPhase::Moved   ? l->onTouchMoved
                            : phase == TouchPhase::Ended ? l->onTouchEnded
                                                         : l->onTouchCancelled;
            if (handler)
                handler(touch, &event);
        }
    }
    --m_dispatching;

    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        // Looked up again, since handlers may have changed the map; the pointer comparison spares
        // a newer touch that took over the id.
        auto it = m_touches.find(touchId);
        if (it != m_touches.end() && it->second == touch) {
            m_touches.erase(it);
            touch->release();
        }
    }
    touch->release();
    // The snapshot's references last until this function returns, so listeners swept here outlive
    // the sweep.
    commitPending();
}

void EventDispatcher::cancelAllTouches() {
    // Copied first, because each cancel erases its entry from m_touches.
    std::vector<std::pair<int, Vec2>> active;
    for (auto& [id, touch] : m_touches)
        active.emplace_back(id, touch->getLocation());
    for (auto& [id, where] : active)
        dispatchTouch(TouchPhase::Cancelled, id, where);
}

// Keys have no claims and no swallowing: each deliverable keyboard listener with a handler for the
// press or release is called, in order.
void EventDispatcher::dispatchKey(KeyCode code, bool pressed) {
    std::vector<EventListener*>& listeners = snapshot(EventListener::Type::Keyboard);
    RetainAll hold(listeners);
    ++m_dispatching;
    Event event(Event::Type::Keyboard);
    for (EventListener* base : listeners) {
        if (!isDeliverable(base))
            continue;
        auto* l = static_cast<EventListenerKeyboard*>(base);
        auto& handler = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (handler)
            handler(code, &event);
    }
    --m_dispatching;
    commitPending();
}

} // namespace eng
