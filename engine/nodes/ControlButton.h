#pragma once
// The control button: a nine-patch background per state (normal, highlighted, disabled), an optional
// label centred on it, a preferred size, a zoom while pressed, and events for touch-down, dragging
// inside and outside, and release inside or outside. It claims the touches it accepts (swallowing).
#include "engine/scene/Node.h"

#include <functional>
#include <map>
#include <vector>

namespace eng {

class Event;
class EventListenerTouchOneByOne;
class NinePatchSprite;
class SpriteFrame;
class Touch;

class ControlButton : public Node {
public:
    enum class State { Normal = 1, Highlighted = 2, Disabled = 4, Selected = 8 };
    /// Bit flags: one handler may listen to several.
    enum EventType : unsigned {
        TOUCH_DOWN = 1 << 0,
        DRAG_INSIDE = 1 << 1,
        DRAG_OUTSIDE = 1 << 2,
        DRAG_ENTER = 1 << 3,
        DRAG_EXIT = 1 << 4,
        TOUCH_UP_INSIDE = 1 << 5,
        TOUCH_UP_OUTSIDE = 1 << 6,
        TOUCH_CANCEL = 1 << 7,
    };
    using Handler = std::function<void(Ref* sender, EventType event)>;

    static ControlButton* create();
    static ControlButton* create(NinePatchSprite* background);
    /// `label` may be any node (usually a Label); null for none.
    static ControlButton* create(Node* label, NinePatchSprite* background);
    ~ControlButton() override;

    bool init() override;
    virtual bool initWithLabelAndBackground(Node* label, NinePatchSprite* background);

    // --- look ---
    /// The background shown in `state`; states without one use the normal background.
    void setBackgroundSpriteForState(NinePatchSprite* sprite, State state);
    NinePatchSprite* getBackgroundSpriteForState(State state) const;
    /// The background showing now.
    NinePatchSprite* getBackgroundSprite() const;
    void setTitleLabel(Node* label);
    Node* getTitleLabel() const { return m_label; }
    /// The size of the button; a larger label widens it.
    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return m_preferredSize; }
    void setZoomOnTouchDown(bool zoom) { m_zoomOnTouchDown = zoom; }

    // --- state ---
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }
    bool isPushed() const { return m_pushed; }
    State getState() const;

    // --- events ---
    void addTargetWithActionForControlEvents(const Handler& handler, unsigned events);
    template <class T>
    void addTargetWithActionForControlEvents(T* target, void (T::*method)(Ref*, EventType), unsigned events) {
        addTargetWithActionForControlEvents(
            [target, method](Ref* s, EventType e) { (target->*method)(s, e); }, events);
    }
    /// Calls every handler listening to `event`.
    void sendActionsForControlEvents(EventType event);

    // --- touches (public so tests and subclasses can drive them) ---
    /// Inside the button's content rectangle.
    bool isTouchInside(Touch* touch) const;
    /// True when this node and every ancestor are visible.
    bool hasVisibleParents() const;
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void onEnter() override;
    void onExit() override;

    ControlButton() = default;

protected:
    void needsLayout();

private:
    void showStateBackground();
    void zoom(bool pressed);

    Node* m_label = nullptr;                         // child
    std::map<State, NinePatchSprite*> m_backgrounds; // children, retained
    NinePatchSprite* m_current = nullptr;
    Size m_preferredSize;
    float m_marginH = 12.f, m_marginV = 6.f; // room around the label when no preferred size is given
    bool m_zoomOnTouchDown = true;
    bool m_zoomed = false;
    float m_restScaleX = 1.f, m_restScaleY = 1.f;
    bool m_enabled = true;
    bool m_highlighted = false;
    bool m_pushed = false;
    std::vector<std::pair<unsigned, Handler>> m_handlers;
    EventListenerTouchOneByOne* m_listener = nullptr;
};

} // namespace eng
