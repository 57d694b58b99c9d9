/*
 * Builds image buttons and flips the two sound switches. Each factory loads the background first
 * and calls finish only if that worked, so a missing image gives the caller null; finish then sets
 * the size and attaches the tap handler.
 */
#include "ui/GameButtons.h"

#include "engine/io/UserDefault.h"
#include "platform/AudioManager.h"

namespace gamebuttons {
namespace {
// Needs a non-null bg, which the factories check. The handler is copied into the button's action,
// and an empty one makes a tap do nothing.
ZqGameButton* finish(ZqGameButton* button, eng::NinePatchSprite* bg, std::function<void()> onTap) {
    if (!button)
        return nullptr;
    button->setPreferredSize(bg->getOriginalSize());
    button->addTargetWithActionForControlEvents(
        [onTap](eng::Ref*, eng::ControlButton::EventType) {
            if (onTap)
                onTap();
        },
        eng::ControlButton::TOUCH_UP_INSIDE);
    return button;
}
} // namespace

ZqGameButton* fromFile(const std::string& file, std::function<void()> onTap) {
    eng::NinePatchSprite* bg = eng::NinePatchSprite::create(file);
    return bg ? finish(ZqGameButton::create(bg), bg, std::move(onTap)) : nullptr;
}

ZqGameButton* fromFrame(const std::string& frame, std::function<void()> onTap) {
    eng::NinePatchSprite* bg = eng::NinePatchSprite::createWithSpriteFrameName(frame);
    return bg ? finish(ZqGameButton::create(bg), bg, std::move(onTap)) : nullptr;
}

ZqGameButton* withLabel(eng::Node* label, const std::string& file, std::function<void()> onTap) {
    eng::NinePatchSprite* bg = eng::NinePatchSprite::create(file);
    return bg ? finish(ZqGameButton::create(label, bg), bg, std::move(onTap)) : nullptr;
}

void toggleMusic(ZqGameButton* onButton, ZqGameButton* offButton) {
    if (!onButton || !offButton)
        return;
    // The visible button is the state: if "on" shows, a tap hides it, pauses the music and stores
    // 1; the next tap stores 0.
    const bool wasOn = onButton->isVisible();
    onButton->setVisible(!wasOn);
    offButton->setVisible(wasOn);
    if (onButton->isVisible()) {
        AudioManager::getInstance()->resumeBackgroundMusic();
        eng::UserDefault::getInstance()->setIntegerForKey("AudioStatus", 0);
    } else {
        AudioManager::getInstance()->pauseBackgroundMusic();
        eng::UserDefault::getInstance()->setIntegerForKey("AudioStatus", 1);
    }
}
void toggleEffects(ZqGameButton* onButton, ZqGameButton* offButton) {
    if (!onButton || !offButton)
        return;
    // No key is written here; the new state goes to AudioManager.
    const bool nowOn = !onButton->isVisible();
    onButton->setVisible(nowOn);
    offButton->setVisible(!nowOn);
    AudioManager::getInstance()->setCanPlaySound(nowOn);
}
} // namespace gamebuttons
