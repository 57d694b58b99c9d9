/*
 * Builds a modal box with a title picture, a message and one confirm button, and plays a sound
 * once it is complete. The message is stored before the plain init runs, because the label is made
 * from it there. A press tells the delegate first and then removes the box.
 */
#include "ui/CongratulationsLayer.h"

#include "data/LocalText.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/NinePatchSprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/runtime/Director.h"
#include "platform/AudioManager.h"
#include "ui/HudModal.h"
#include "ui/RewardArt.h"
#include "ui/ZqGameButton.h"

CongratulationsLayer* CongratulationsLayer::create(std::string message) {
    return eng::createAutoreleased<CongratulationsLayer>(std::move(message));
}

bool CongratulationsLayer::init(std::string message) {
    m_message = std::move(message);
    return init();
}

bool CongratulationsLayer::init() {
    if (!CommonLayer::init())
        return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    hudui::addDimmer(this);

    eng::Node* panel = rewardart::centrePanel("bg_14.png", eng::Size(500, 300));
    panel->setPosition(win.width / 2, win.height / 2);
    addChild(panel);
    // The title, text and button are children of the panel, so they are placed from its size, not
    // the window's.
    const eng::Size ps = panel->getContentSize();

    eng::Sprite* title = eng::Sprite::create("gongxini_biaoti.png");
    title->setPosition(ps.width / 2, ps.height + 20);
    panel->addChild(title, 10);

    // The text box is 60 narrower than the panel: 440 for a width of 500.
    eng::Label* text =
        eng::Label::createWithSystemFont(m_message, "", 24, eng::Size(ps.width - 60, 0),
                                         eng::TextHAlignment::Center, eng::TextVAlignment::Center);
    text->setTextColor(eng::Color4B(255, 255, 0, 255));
    text->setPosition(ps.width / 2, ps.height / 2);
    panel->addChild(text, 10);

    eng::NinePatchSprite* normal = eng::NinePatchSprite::create("anniu_press.png");
    eng::Label* caption = eng::Label::createWithSystemFont(localText("Confirm"), "", 20);
    caption->setTextColor(eng::Color4B(245, 255, 75, 255));
    m_confirm = ZqGameButton::create(caption, normal);
    m_confirm->setBackgroundSpriteForState(eng::NinePatchSprite::create("anniu_press.png"),
                                           eng::ControlButton::State::Highlighted);
    m_confirm->setPreferredSize(normal->getOriginalSize());
    // Anchored at its top centre, the button hangs down from its position: at a panel height of
    // 300 its top edge is at 300 / 4 + 15 = 90.
    m_confirm->setAnchorPoint(eng::Vec2(0.5f, 1.f));
    m_confirm->setPosition(ps.width / 2, ps.height / 4 + 15);
    m_confirm->setTag(0);
    m_confirm->addTargetWithActionForControlEvents(
        [this](eng::Ref*, eng::ControlButton::EventType) { buttonClick(); },
        eng::ControlButton::TOUCH_UP_INSIDE);
    panel->addChild(m_confirm, 10);

    AudioManager::getInstance()->playSound("audio/Effect/Gift.mp3");
    return true;
}

void CongratulationsLayer::buttonClick() {
    retain(); // the delegate may remove layers around this one; this must outlive the call
    if (m_delegate)
        m_delegate->confirmBtnClick(this);
    // Done with or without a delegate, so the delegate need not close the box.
    removeFromParentAndCleanup(true);
    // Balances the retain above and may destroy the layer, so no member may be used after it.
    release();
}
