/*
 * Keeps a tree of reference-counted nodes, takes them through entering and leaving the scene, and
 * draws them. Attaching a child takes a reference and enters the child at once if the parent is
 * running; detaching runs the exit callbacks before that reference is dropped. Timers, actions and
 * listeners live in the director's scheduler, action manager and event dispatcher under the node's
 * pointer, so entering, leaving and destruction must keep those three in step with the node.
 * Transforms are computed from the stored geometry on every request, while child order and
 * displayed colours are brought up to date as visit descends.
 */
#include "engine/scene/Node.h"

#include "engine/runtime/Action.h"
#include "engine/runtime/ActionManager.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListener.h"
#include "engine/runtime/Scheduler.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace eng {

namespace {
// Global arrival counter: ties in z-order keep the order children were added (or reordered) in.
unsigned g_arrival = 0;
} // namespace

namespace {
// Goes up when a child is attached, detached or reordered, so two equal readings mean none of
// these happened in between. The lazy sort leaves it alone, because reorderChild has already
// counted the change.
unsigned long g_treeVersion = 0;
} // namespace

unsigned long Node::getTreeVersion() { return g_treeVersion; }

Node::Node() = default;

Node* Node::create() { return createAutoreleased<Node>(); }

bool Node::init() { return true; }

Node::~Node() {
    // A child may outlive this node if someone else holds a reference, so its parent pointer is
    // cleared before the tree's own reference is dropped. No exit callbacks run here.
    for (Node* child : m_children) {
        child->m_parent = nullptr;
        child->release();
    }
    m_children.clear();
    // Timers and listeners hold raw pointers to this node; they must not outlive it.
    Director* director = Director::getInstance();
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getActionManager()->removeAllActionsFromTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
}

Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }
ActionManager* Node::getActionManager() const { return Director::getInstance()->getActionManager(); }
EventDispatcher* Node::getEventDispatcher() const { return Director::getInstance()->getEventDispatcher(); }

// --- tree ---------------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->m_localZOrder : 0); }

void Node::addChild(Node* child, int localZOrder) {
    assert(child && "addChild(null)");
    // A node has at most one parent. With asserts compiled out, the test below turns a null or
    // already attached child into a no-op.
    assert(!child->m_parent && "child already has a parent");
    if (!child || child->m_parent)
        return;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Set before attaching, so that an onEnter triggered by the attachment already sees the tag.
    if (child)
        child->m_tag = tag;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child)
        child->m_name = name;
    addChild(child, localZOrder);
}

// Links the child completely before entering it: its callbacks may run game code that looks at the
// parent, the order or the child list. The new child goes at the back whatever its z, and the
// dirty flag leaves the sorting to the next sortAllChildren.
void Node::insertChild(Node* child, int z) {
    child->retain();
    child->m_parent = this;
    child->m_localZOrder = z;
    child->m_orderOfArrival = ++g_arrival;
    m_children.push_back(child);
    m_reorderDirty = true;
    ++g_treeVersion;
    // A running parent has already passed its own onEnter, so a late child gets both entry calls
    // here. Under a parent that is not running, the child waits for the parent's onEnter.
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Looks at direct children only. When several share the tag, the first in the current list order
// wins, and sorting can change which one that is.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : m_children)
        if (child->m_tag == tag)
            return child;
    return nullptr;
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

// Detaching may drop the last reference and delete this node, so nothing may touch its members
// after the call.
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent)
        m_parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child)
        return;
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end())
        return;
    detachChild(child, static_cast<size_t>(it - m_children.begin()), cleanup);
}

// Runs the exit callbacks while the child is still linked to its parent, then unlinks it. With
// cleanup false, a running child keeps its timers and actions, paused by onExit, and they go on
// when it is entered again.
void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // Keep the child alive through its exit callbacks, which may run arbitrary game code.
    child->retain();
    if (child->m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup)
        child->cleanup();
    // onExit may have changed the child list; find the child again.
    if (index >= m_children.size() || m_children[index] != child) {
        auto it = std::find(m_children.begin(), m_children.end(), child);
        index = it == m_children.end() ? m_children.size() : static_cast<size_t>(it - m_children.begin());
    }
    // If a callback already removed the child, the index now equals the list size and this block
    // is skipped, so the tree's reference is not released twice. The release after the block only
    // pairs with the retain at the top.
    if (index < m_children.size()) {
        m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
        ++g_treeVersion;
        child->m_parent = nullptr;
        child->release();
    }
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

// Taking children from the back means each erase has nothing to shift. The size is read afresh on
// each pass because exit callbacks can change the list.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!m_children.empty())
        detachChild(m_children.back(), m_children.size() - 1, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    assert(child && child->m_parent == this);
    if (!child || child->m_parent != this)
        return;
    child->m_localZOrder = localZOrder;
    // A fresh arrival number puts the child after siblings of equal z, even if its z did not
    // change. With A (arrival 1) and B (arrival 2) both at z 0, reordering A to 0 gives it arrival
    // 3, so B is now drawn before A.
    child->m_orderOfArrival = ++g_arrival;
    m_reorderDirty = true;
    ++g_treeVersion;
}

// An attached node must go through its parent, which owns the dirty flag; writing the field alone
// would leave the list unsorted.
void Node::setLocalZOrder(int z) {
    if (m_parent)
        m_parent->reorderChild(this, z);
    else
        m_localZOrder = z;
}

void Node::sortAllChildren() {
    if (!m_reorderDirty)
        return;
    // Arrival numbers are unique, so a plain sort is stable here and needs no scratch buffer.
    std::sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        if (a->m_localZOrder != b->m_localZOrder)
            return a->m_localZOrder < b->m_localZOrder;
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_reorderDirty = false;
}

// --- geometry -----------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) { m_position = position; }
void Node::setAnchorPoint(const Vec2& anchor) { m_anchorPoint = anchor; }
// When set, the position places the unscaled, unrotated node's lower corner instead of its anchor
// point; rotation and scale still turn about the anchor.
void Node::setIgnoreAnchorPointForPosition(bool ignore) { m_ignoreAnchor = ignore; }
void Node::setContentSize(const Size& size) { m_contentSize = size; }
void Node::setRotation(float degrees) { m_rotation = degrees; }
void Node::setScale(float scale) { m_scaleX = m_scaleY = scale; }
void Node::setScale(float sx, float sy) {
    setScaleX(sx);
    setScaleY(sy);
}
void Node::setScaleX(float sx) { m_scaleX = sx; }
void Node::setScaleY(float sy) { m_scaleY = sy; }

Vec2 Node::getAnchorPointInPoints() const {
    return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
}

AffineTransform Node::getNodeToParentTransform() const {
    // parent <- translate(position) * rotate(clockwise) * scale * translate(-anchor)
    const float rad = degreesToRadians(m_rotation);
    const float cs = std::cos(rad), sn = std::sin(rad);
    AffineTransform t;
    // The columns (a, b) and (c, d) are where the node's x and y axes land in the parent. At 90
    // degrees and scale 1 the x axis becomes (0, -1), which is clockwise with y pointing up.
    t.a = cs * m_scaleX;
    t.b = -sn * m_scaleX;
    t.c = sn * m_scaleY;
    t.d = cs * m_scaleY;
    const Vec2 ap = getAnchorPointInPoints();
    Vec2 origin = m_position;
    if (m_ignoreAnchor)
        origin += ap;
    // Chosen so that the anchor point lands exactly on origin. For position (100, 50), size 40 x
    // 20, anchor (0.5, 0.5) and scale 2, ap is (20, 10) and the translation is (60, 30). Ignoring
    // the anchor moves origin to (120, 60) and the translation to (80, 40).
    t.tx = origin.x - (t.a * ap.x + t.c * ap.y);
    t.ty = origin.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor is applied on the left, outside what has been gathered so far. The walk goes
    // up to the root on every call, so the cost grows with depth.
    for (const Node* p = m_parent; p; p = p->m_parent)
        t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

// The result is in the parent's space. All four corners are needed because rotation or a negative
// scale can make any of them the extreme: a 40 x 20 node with its anchor and position at zero,
// turned 90 degrees, gives about x 0, y -40, width 20, height 40.
Rect Node::getBoundingBox() const {
    const AffineTransform t = getNodeToParentTransform();
    const Vec2 corners[4] = {t.apply({0, 0}), t.apply({m_contentSize.width, 0}),
                             t.apply({0, m_contentSize.height}),
                             t.apply({m_contentSize.width, m_contentSize.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// --- life cycle ---------------------------------------------------------------------------------

namespace {
// Life-cycle calls walk a retained snapshot of the children: a handler may add or remove siblings,
// and each call checks that its child is still attached. Snapshots of nested calls are stacked in
// one buffer that keeps its room, so a node entering or leaving the scene allocates nothing for it.
// Main thread only; never freed, so a node leaving during static destruction still finds it.
std::vector<Node*>& snapshotStack() {
    static auto* stack = new std::vector<Node*>();
    return *stack;
}

// Every child is retained before the first call, so a handler that removes a later sibling cannot
// leave a dangling pointer in the snapshot. For example, an outer walk over three children uses
// slots 0 to 2, a nested one over two uses 3 and 4, and the nested one shrinks the buffer back to
// 3 when done.
template <class Call> void forEachOfSnapshot(const Node::Children& children, Call&& call) {
    if (children.empty())
        return;
    std::vector<Node*>& stack = snapshotStack();
    const size_t base = stack.size();
    stack.insert(stack.end(), children.begin(), children.end());
    const size_t end = stack.size();
    for (size_t i = base; i < end; ++i)
        stack[i]->retain();
    // By index: nested calls push above `end` (and take back what they pushed), which may move the buffer.
    for (size_t i = base; i < end; ++i) {
        Node* c = stack[i];
        call(c);
        c->release();
    }
    stack.resize(base);
}
} // namespace

void Node::onEnter() {
    // Set before the children are walked, so a child added by a handler is entered by insertChild
    // although it is not in the snapshot. The running test in the walk then keeps a child that was
    // removed and added again from entering twice.
    m_running = true;
    // Also lifts an explicit pause() made before the node entered.
    resume();
    forEachOfSnapshot(m_children, [this](Node* c) {
        if (c->m_parent == this && !c->m_running)
            c->onEnter();
    });
}

void Node::onEnterTransitionDidFinish() {
    forEachOfSnapshot(m_children, [this](Node* c) {
        if (c->m_parent == this)
            c->onEnterTransitionDidFinish();
    });
}

void Node::onExitTransitionDidStart() {
    forEachOfSnapshot(m_children, [this](Node* c) {
        if (c->m_parent == this)
            c->onExitTransitionDidStart();
    });
}

void Node::onExit() {
    pause();
    // Cleared before the walk, so a child that a handler adds to this node now is not entered. The
    // running test below also skips children that never entered.
    m_running = false;
    forEachOfSnapshot(m_children, [this](Node* c) {
        if (c->m_parent == this && c->m_running)
            c->onExit();
    });
}

// Covers the whole subtree, but only actions, timers and updates; event listeners stay registered
// until the node is destroyed.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (Node* child : m_children)
        child->cleanup();
}

// Affects this node alone; children keep running unless they are paused themselves.
void Node::pause() {
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
    getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
    getEventDispatcher()->resumeEventListenersForTarget(this);
}

// --- actions ------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    assert(action && "runAction(null)");
    if (!action)
        return nullptr;
    // The scheduler keeps the node's pause state (onExit or an explicit pause()).
    getActionManager()->addAction(action, this, !m_running || getScheduler()->isTargetPaused(this));
    return action;
}

void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }
void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return getActionManager()->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const {
    return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- timers -------------------------------------------------------------------------------------

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    // The callback captures a raw pointer, which stays valid because the destructor unschedules
    // the target. A node outside the scene starts paused and is resumed by onEnter.
    getScheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, priority, !m_running);
}

void Node::unscheduleUpdate() { getScheduler()->unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat,
                    float delay, std::string_view key) {
    getScheduler()->schedule(callback, this, interval, repeat, delay, !m_running, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, std::string_view key) {
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(const std::function<void(float)>& callback, std::string_view key) {
    schedule(callback, 0.f, Scheduler::REPEAT_FOREVER, 0.f, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, std::string_view key) {
    // Repeat 0 means a single call. With delay 0 the wait falls back to the interval, also 0, so
    // the call comes in the first frame the timer counts.
    schedule(callback, 0.f, 0, delay, key);
}

void Node::unschedule(std::string_view key) { getScheduler()->unschedule(key, this); }

void Node::unscheduleAllCallbacks() { getScheduler()->unscheduleAllForTarget(this); }

bool Node::isScheduled(std::string_view key) const { return getScheduler()->isScheduled(key, this); }

void Node::setOpacity(uint8_t opacity) {
    m_opacity = opacity;
    refreshDisplayedColors();
}

void Node::setColor(const Color3B& color) {
    m_color = color;
    refreshDisplayedColors();
}

// Keeps the displayed values right between frames (visit recomputes the whole tree anyway).
void Node::refreshDisplayedColors() {
    // Only this node's values change; descendants pick up the new ones when they are visited. A
    // parent that does not cascade counts as full opacity or white, which leaves the node's own
    // value as it is.
    if (m_parent)
        updateDisplayedColors(m_parent->m_cascadeOpacity ? m_parent->m_displayedOpacity : 255,
                              m_parent->m_cascadeColor ? m_parent->m_displayedColor : Color3B::WHITE);
    else
        updateDisplayedColors(255, Color3B::WHITE);
}

// --- drawing ------------------------------------------------------------------------------------

void Node::updateDisplayedColors(uint8_t parentOpacity, const Color3B& parentColor) {
    // The product is computed as int, so 255 * 255 does not overflow, and the division rounds
    // down: 128 under a parent of 128 gives 64.
    m_displayedOpacity = static_cast<uint8_t>(m_opacity * parentOpacity / 255);
    m_displayedColor = Color3B(static_cast<uint8_t>(m_color.r * parentColor.r / 255),
                               static_cast<uint8_t>(m_color.g * parentColor.g / 255),
                               static_cast<uint8_t>(m_color.b * parentColor.b / 255));
}

namespace {
// The parent transform is kept along with the node because the node is drawn later, after the walk
// has left its parent.
struct HeldBack {
    Node* node;
    AffineTransform parent;
};
// One list per overlay root being drawn, innermost last; lists a root has finished with wait in
// `spare` for the next one, so a frame with overlays allocates nothing. Main thread only.
struct OverlayLists {
    std::vector<std::vector<HeldBack>> stack;
    std::vector<std::vector<HeldBack>> spare;
};
OverlayLists& overlayLists() {
    static OverlayLists lists;
    return lists;
}
} // namespace

// An invisible node hides its whole subtree, including descendants marked to draw last. Colours
// are refreshed before the children are visited, since each child reads its parent's displayed
// values.
void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!m_visible)
        return;
    OverlayLists& overlays = overlayLists();
    auto& stack = overlays.stack;
    // Held back only while some overlay root is being drawn, and then for the innermost one. A
    // node that is itself an overlay root is drawn in place.
    if (m_drawLast && !stack.empty() && !m_overlayRoot) {
        stack.back().push_back({this, parentTransform});
        return;
    }
    const AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    refreshDisplayedColors();
    sortAllChildren();
    if (m_overlayRoot) {
        if (overlays.spare.empty()) {
            stack.emplace_back();
        } else {
            stack.push_back(std::move(overlays.spare.back()));
            overlays.spare.pop_back();
        }
    }
    size_t i = 0;
    // Sorting has put negative z first, so this loop draws the children behind the node and stops
    // at the first one that belongs in front; the second loop carries on from the same index.
    for (; i < m_children.size() && m_children[i]->m_localZOrder < 0; ++i)
        m_children[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < m_children.size(); ++i)
        m_children[i]->visit(renderer, world);
    if (m_overlayRoot) {
        // The list leaves the stack before its nodes are visited, so a draw-last descendant of a
        // held node goes to the next outer root, or is drawn in place if there is none.
        std::vector<HeldBack> held = std::move(stack.back());
        stack.pop_back();
        for (const HeldBack& h : held) {
            // Drawn in place now: the flag is only read while this root's list is on the stack.
            h.node->m_drawLast = false;
            h.node->visit(renderer, h.parent);
            h.node->m_drawLast = true;
        }
        // Clearing drops the entries but keeps the vector's room for the next overlay root.
        held.clear();
        overlays.spare.push_back(std::move(held));
    }
}

void Node::draw(Renderer&, const AffineTransform&) {}

} // namespace eng
