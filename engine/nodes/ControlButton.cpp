/*
 * Runs a push button from touches to handler calls. Touches arrive through a listener registered
 * in onEnter and removed in onExit; the touch methods update the pushed and highlighted flags,
 * which select the background and the zoom, and then send an event to the handlers whose mask
 * includes it. Changes to label, background or preferred size go through needsLayout, which
 * resizes the button, centres its parts and shows the background for the current state.
 */
#include "engine/nodes/ControlButton.h"

#include "engine/nodes/NinePatchSprite.h"
#include "engine/runtime/ActionInterval.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListener.h"

#include <algorithm>

namespace eng {

namespace {
// Marks the zoom action so that zoom can stop its own predecessor without stopping other actions
// on the button.
constexpr int kZoomActionTag = 0x7a00;
constexpr float kZoomScale = 1.1f;
} // namespace

ControlButton* ControlButton::create() { return create(nullptr, nullptr); }

ControlButton* ControlButton::create(NinePatchSprite* background) { return create(nullptr, background); }

ControlButton* ControlButton::create(Node* label, NinePatchSprite* background) {
    auto* b = createAutoreleased<ControlButton>();
    if (b && !b->initWithLabelAndBackground(label, background))
        return nullptr;
    return b;
}

ControlButton::~ControlButton() {
    // Backgrounds carry an extra reference besides being children, so it is given back here. The
    // label has none: the button keeps it just as a child.
    for (auto& kv : m_backgrounds)
        kv.second->release();
    if (m_listener)
        m_listener->release();
}

bool ControlButton::init() {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool ControlButton::initWithLabelAndBackground(Node* label, NinePatchSprite* background) {
    if (background)
        setBackgroundSpriteForState(background, State::Normal);
    if (label)
        setTitleLabel(label);
    needsLayout();
    return true;
}

void ControlButton::setBackgroundSpriteForState(NinePatchSprite* sprite, State state) {
    if (!sprite)
        return;
    auto it = m_backgrounds.find(state);
    if (it != m_backgrounds.end()) {
        // Setting the same sprite again must stop here, since going on would detach and release
        // the sprite about to be used.
        if (it->second == sprite)
            return;
        if (it->second == m_current)
            m_current = nullptr;
        it->second->removeFromParentAndCleanup(true);
        it->second->release();
    }
    // Retained before leaving its old parent, which may hold the last other reference.
    sprite->retain();
    m_backgrounds[state] = sprite;
    if (sprite->getParent())
        sprite->removeFromParentAndCleanup(true);
    sprite->setVisible(false);
    // Backgrounds go to order -1 and the label to 1, so the label is drawn on top.
    addChild(sprite, -1);
    // A button without a preferred size takes its size from its first background.
    if (state == State::Normal && m_preferredSize.width <= 0.f && m_preferredSize.height <= 0.f && !m_label)
        m_preferredSize = sprite->getOriginalSize();
    needsLayout();
}

NinePatchSprite* ControlButton::getBackgroundSpriteForState(State state) const {
    auto it = m_backgrounds.find(state);
    if (it != m_backgrounds.end())
        return it->second;
    // States without their own sprite fall back to the normal one; the result is null when that is
    // absent too.
    it = m_backgrounds.find(State::Normal);
    return it != m_backgrounds.end() ? it->second : nullptr;
}

NinePatchSprite* ControlButton::getBackgroundSprite() const { return m_current; }

void ControlButton::setTitleLabel(Node* label) {
    if (label == m_label)
        return;
    if (m_label)
        m_label->removeFromParentAndCleanup(true);
    m_label = label;
    if (m_label) {
        if (m_label->getParent())
            m_label->removeFromParentAndCleanup(true);
        addChild(m_label, 1);
    }
    needsLayout();
}

void ControlButton::setPreferredSize(const Size& size) {
    m_preferredSize = size;
    needsLayout();
}

void ControlButton::needsLayout() {
    Size labelSize;
    if (m_label) {
        Rect box = m_label->getBoundingBox();
        labelSize = box.size;
    }
    // With no preferred size, a label of 80 x 20 gives 104 x 32 from margins of 12 and 6 on both
    // sides. With 60 x 40 preferred, the same label widens it to 80 x 40, without margins.
    Size size = m_preferredSize;
    if (size.width <= 0.f && size.height <= 0.f)
        size = Size(labelSize.width + 2 * m_marginH, labelSize.height + 2 * m_marginV);
    size.width = std::max(size.width, labelSize.width);
    size.height = std::max(size.height, labelSize.height);
    setContentSize(size);
    Vec2 centre(size.width * 0.5f, size.height * 0.5f);
    if (m_label)
        m_label->setPosition(centre);
    for (auto& kv : m_backgrounds) {
        kv.second->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        kv.second->setPosition(centre);
        kv.second->setPreferredSize(size);
    }
    showStateBackground();
}

// Disabled wins over highlighted. Selected is not returned here, so a background stored for it is
// not chosen by showStateBackground.
ControlButton::State ControlButton::getState() const {
    if (!m_enabled)
        return State::Disabled;
    if (m_highlighted)
        return State::Highlighted;
    return State::Normal;
}

void ControlButton::showStateBackground() {
    NinePatchSprite* wanted = getBackgroundSpriteForState(getState());
    for (auto& kv : m_backgrounds)
        kv.second->setVisible(kv.second == wanted);
    m_current = wanted;
}

void ControlButton::setEnabled(bool enabled) {
    m_enabled = enabled;
    // Disabling drops a press in progress without sending TOUCH_CANCEL. With the pushed flag
    // cleared, the touch's later end sends nothing either.
    if (!enabled) {
        m_pushed = false;
        m_highlighted = false;
        zoom(false);
    }
    showStateBackground();
}

void ControlButton::setHighlighted(bool highlighted) {
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    showStateBackground();
    // A highlight set from code, without a touch, changes the background but does not enlarge the
    // button.
    zoom(highlighted && m_pushed);
}

void ControlButton::zoom(bool pressed) {
    // When zooming is switched off during a press, m_zoomed still lets the shrink through, so the
    // button does not stay enlarged.
    if ((!m_zoomOnTouchDown && !m_zoomed) || pressed == m_zoomed)
        return;
    // Zoom relative to the scale the screen gave the button, and come back to exactly that.
    if (pressed) {
        m_restScaleX = getScaleX();
        m_restScaleY = getScaleY();
    }
    m_zoomed = pressed;
    // Otherwise a quick press and release would leave two actions setting the scale at once.
    stopActionByTag(kZoomActionTag);
    float k = pressed ? kZoomScale : 1.f;
    Action* a = runAction(ScaleTo::create(0.05f, m_restScaleX * k, m_restScaleY * k));
    if (a)
        a->setTag(kZoomActionTag);
}

void ControlButton::addTargetWithActionForControlEvents(const Handler& handler, unsigned events) {
    // Empty handlers and a zero mask are dropped, so the send loop can call what it finds without
    // checking.
    if (handler && events)
        m_handlers.emplace_back(events, handler);
}

void ControlButton::sendActionsForControlEvents(EventType event) {
    // Keep the button alive through handlers that remove it (a dialog closing itself).
    retain();
    // Works on a copy because a handler may add another, which could reallocate the vector under
    // the loop. One added this way first hears the next event.
    auto handlers = m_handlers;
    for (auto& h : handlers)
        if (h.first & event)
            h.second(this, event);
    // This may free the button when a handler dropped the last other reference, so the touch
    // methods send as their last step and use no member afterwards.
    release();
}

bool ControlButton::isTouchInside(Touch* touch) const {
    if (!touch)
        return false;
    // Testing in the button's own space makes the check follow its position and scale; the edges
    // count as inside.
    Vec2 p = convertToNodeSpace(touch->getLocation());
    const Size& s = getContentSize();
    return p.x >= 0.f && p.y >= 0.f && p.x <= s.width && p.y <= s.height;
}

bool ControlButton::hasVisibleParents() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible())
            return false;
    return true;
}

bool ControlButton::onTouchBegan(Touch* touch, Event*) {
    // Returning false leaves the touch unclaimed, so a disabled or hidden button does not swallow
    // it.
    if (!isTouchInside(touch) || !m_enabled || !hasVisibleParents())
        return false;
    // Must come before setHighlighted, which zooms only while the pushed flag is set.
    m_pushed = true;
    m_highlighted = false; // so setHighlighted below zooms
    setHighlighted(true);
    sendActionsForControlEvents(TOUCH_DOWN);
    return true;
}

void ControlButton::onTouchMoved(Touch* touch, Event*) {
    // The press can be dropped midway by setEnabled(false), while moves for the same touch may
    // still arrive.
    if (!m_enabled || !m_pushed) {
        if (m_highlighted)
            setHighlighted(false);
        return;
    }
    bool inside = isTouchInside(touch);
    // m_highlighted remembers which side the last move was on, so enter and exit are sent on a
    // crossing and inside or outside on the moves between.
    if (inside && !m_highlighted) {
        setHighlighted(true);
        sendActionsForControlEvents(DRAG_ENTER);
    } else if (inside) {
        sendActionsForControlEvents(DRAG_INSIDE);
    } else if (m_highlighted) {
        setHighlighted(false);
        sendActionsForControlEvents(DRAG_EXIT);
    } else {
        sendActionsForControlEvents(DRAG_OUTSIDE);
    }
}

void ControlButton::onTouchEnded(Touch* touch, Event*) {
    bool wasPushed = m_pushed;
    // Cleared before the event goes out, so handlers already see the button as released.
    m_pushed = false;
    setHighlighted(false);
    if (!wasPushed)
        return;
    sendActionsForControlEvents(isTouchInside(touch) ? TOUCH_UP_INSIDE : TOUCH_UP_OUTSIDE);
}

void ControlButton::onTouchCancelled(Touch*, Event*) {
    bool wasPushed = m_pushed;
    m_pushed = false;
    setHighlighted(false);
    if (wasPushed)
        sendActionsForControlEvents(TOUCH_CANCEL);
}

void ControlButton::onEnter() {
    Node::onEnter();
    // Created once and reused when the button enters a scene again. The callbacks capture a bare
    // this, so the listener must be unregistered before the button goes away, which onExit does.
    if (!m_listener) {
        m_listener = EventListenerTouchOneByOne::create();
        m_listener->retain();
        m_listener->setSwallowTouches(true);
        m_listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        m_listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        m_listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        m_listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    }
    if (EventDispatcher* d = getEventDispatcher())
        if (!m_listener->isRegistered())
            d->addEventListenerWithSceneGraphPriority(m_listener, this);
}

void ControlButton::onExit() {
    if (m_listener && m_listener->isRegistered())
        if (EventDispatcher* d = getEventDispatcher())
            d->removeEventListener(m_listener);
    // Leaving the scene mid-press resets the look and the flags but sends no event.
    if (m_pushed) {
        m_pushed = false;
        setHighlighted(false);
    }
    Node::onExit();
}

} // namespace eng
