/*
 * Makes buttons from a background and an optional label, and filters touches before the base
 * control button sees them.
 */
#include "ui/ZqGameButton.h"

ZqGameButton* ZqGameButton::create(eng::NinePatchSprite* background) { return create(nullptr, background); }

ZqGameButton* ZqGameButton::create(eng::Node* label, eng::NinePatchSprite* background) {
    auto* button = eng::createAutoreleased<ZqGameButton>();
    // A failed initialisation gives null, so callers have to check the result.
    if (button && !button->initWithLabelAndBackground(label, background))
        return nullptr;
    return button;
}

bool ZqGameButton::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    // Refused touches change nothing: no state, no event.
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents())
        return false;
    // Only an accepted touch reaches the base class, which handles the press.
    return eng::ControlButton::onTouchBegan(touch, event);
}
