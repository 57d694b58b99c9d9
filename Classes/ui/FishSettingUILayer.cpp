#include "ui/FishSettingUILayer.h"

#include <cstdint>

#include "engine/io/UserDefault.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/NinePatchSprite.h"
#include "engine/runtime/Director.h"
#include "platform/Analytics.h"
#include "platform/AudioManager.h"
#include "player/PlayerInfoManager.h"
#include "ui/FishLoginScene.h"
#include "ui/GameButtons.h"
#include "ui/HelpLayer.h"
#include "ui/HudModal.h"
#include "ui/HudPurchase.h"

FishSettingUILayer* FishSettingUILayer::create() { return eng::createAutoreleased<FishSettingUILayer>(); }

bool FishSettingUILayer::init() {
    if (!CommonLayer::init())
        return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::ColorLayer* dimmer = hudui::addDimmer(this);
    eng::ColorLayer* panel = eng::ColorLayer::create(eng::Color4B(0, 0, 0, 255), win.width / 4, win.height);
    panel->setPosition(3 * win.width / 4, 0);
    panel->setCascadeColorEnabled(false); // black behind the buttons, not on them
    dimmer->addChild(panel);
    const float pw = win.width / 4, ph = win.height;
    // A drawer slid in from the right: the dialog frame shows its rim on the left edge only, the
    // rest runs off the screen, so the column reads as a panel rather than a black hole.
    if (eng::NinePatchSprite* drawer = eng::NinePatchSprite::create("bg_dikuang.png")) {
        const eng::Size img = drawer->getOriginalSize();
        drawer->setCapInsets(eng::Rect(img.width / 2, img.height / 2, 1, 1));
        drawer->setPreferredSize(eng::Size(pw + 40, ph + 60));
        drawer->setAnchorPoint(eng::Vec2(0, 0));
        drawer->setPosition(0, -30);
        panel->addChild(drawer);
    }

    auto add = [this, panel, pw](const char* frame, float y, void (FishSettingUILayer::*handler)()) {
        ZqGameButton* b = gamebuttons::fromFrame(frame, [this, handler] { (this->*handler)(); });
        if (!b)
            return b;
        b->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        b->setPosition(pw / 2, y);
        b->setName(frame);
        panel->addChild(b, 10);
        return b;
    };
    add("continue_01.png", 4 * ph / 5, &FishSettingUILayer::ContinueCallBack);
    add("home_01.png", 3 * ph / 5, &FishSettingUILayer::HomeCallBack);
    add("recharge_01.png", 2 * ph / 5, &FishSettingUILayer::RechargeCallback);
    m_musicOn = add("audio_on.png", ph / 5, &FishSettingUILayer::AudioCallback);
    m_musicOff = add("audio_off.png", ph / 5, &FishSettingUILayer::AudioCallback);
    // The effects switch sits under the music one, in the room left below the column.
    const float musicHalf = m_musicOn ? m_musicOn->getContentSize().height / 2 : 32.f;
    const float effectsY = ph / 5 - 2 * musicHalf - 8;
    m_effectsOn = add("sound_on.png", effectsY, &FishSettingUILayer::EffectsCallback);
    m_effectsOff = add("sound_off.png", effectsY, &FishSettingUILayer::EffectsCallback);
    // The help sits above the column, in the room the continue button leaves at the top.
    if (ZqGameButton* help = gamebuttons::fromFrame("help_01.png", [] { HelpLayer::toggle(); })) {
        const float room = ph - (4 * ph / 5 + 32);
        if (help->getContentSize().height + 8 <= room) {
            help->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            help->setPosition(pw / 2, ph - room / 2);
            help->setName("help_01.png");
            panel->addChild(help, 10);
        }
    }

    const bool musicOn = eng::UserDefault::getInstance()->getIntegerForKey("AudioStatus", 0) == 0;
    if (m_musicOn)
        m_musicOn->setVisible(musicOn);
    if (m_musicOff)
        m_musicOff->setVisible(!musicOn);
    const bool effectsOn = AudioManager::getInstance()->isCanPlaySoundEffect();
    if (m_effectsOn)
        m_effectsOn->setVisible(effectsOn);
    if (m_effectsOff)
        m_effectsOff->setVisible(!effectsOn);
    return true;
}

void FishSettingUILayer::ContinueCallBack() { removeFromParentAndCleanup(true); }

void FishSettingUILayer::HomeCallBack() {
    PlayerInfoManager* players = PlayerInfoManager::getInstance();
    // The round's coin change, as the report has always taken it: both totals cut to 32 bits.
    const auto now = static_cast<uint32_t>(players->getPlayerInfo()->coins);
    const auto entered = static_cast<uint32_t>(players->getEnterGameSceneCoins());
    Analytics::itemUse("房间常规金币变化值", static_cast<int32_t>(now - entered));
    players->saveAll(); // the record and settings leave the round as the player last saw them
    if (FishLoginScene* title = FishLoginScene::create())
        eng::Director::getInstance()->replaceScene(title);
}

void FishSettingUILayer::RechargeCallback() {
    hudpay::purchaseCoinPack();
    removeFromParentAndCleanup(true);
}

void FishSettingUILayer::AudioCallback() { gamebuttons::toggleMusic(m_musicOn, m_musicOff); }

void FishSettingUILayer::EffectsCallback() { gamebuttons::toggleEffects(m_effectsOn, m_effectsOff); }
