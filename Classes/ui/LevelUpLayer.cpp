/*
 * Plays a short celebration and then takes itself off the screen. The static create hands level
 * and bonus to the two-argument init, which stores them before the plain init builds the picture,
 * because the coin figures are printed from the stored bonus. All movement is started there as
 * actions, so the layer needs no update method. Coins and figures are finished before the layer's
 * own scale-out begins.
 */
#include "ui/LevelUpLayer.h"

#include <cstdio>
#include <vector>

#include "engine/base/Log.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/ActionComposite.h"
#include "engine/runtime/ActionInstant.h"
#include "engine/runtime/ActionInterval.h"
#include "engine/runtime/Director.h"
#include "ui/RewardArt.h"

LevelUpLayer* LevelUpLayer::create(int level, long long bonus) {
    return eng::createAutoreleased<LevelUpLayer>(level, bonus);
}

bool LevelUpLayer::init(int level, long long bonus) {
    m_level = level;
    m_bonus = bonus;
    return init();
}

bool LevelUpLayer::init() {
    if (!eng::Layer::init())
        return false;
    eng::logDebug("round", "level up: level %d, %lld coins", m_level, static_cast<long long>(m_bonus));
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const eng::Vec2 bannerAt(win.width / 2, win.height * 0.55f);

    // Glow and banner share z-order 20, which keeps them in front of the coins and figures added
    // later at the default order.
    eng::Sprite* glow = eng::Sprite::create("efc_yellow.png");
    glow->setPosition(bannerAt);
    addChild(glow, 20);
    glow->runAction(eng::RepeatForever::create(eng::RotateBy::create(2.f, 360.f)));

    eng::Sprite* banner = rewardart::frameOrFile("text_shenJILa.png");
    banner->setPosition(bannerAt);
    addChild(banner, 20);

    // The scale acts on the whole layer, so its children grow and shrink with it. RemoveSelf has
    // to stay last, since it ends everything at once.
    setScale(0.1f);
    runAction(eng::Sequence::create(eng::ScaleTo::create(0.09f, 1.2f), eng::ScaleTo::create(0.11f, 0.7f),
                                    eng::ScaleTo::create(0.13f, 1.f), eng::DelayTime::create(4.5f),
                                    eng::ScaleTo::create(0.2f, 0.1f), eng::RemoveSelf::create()));

    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    std::vector<eng::SpriteFrame*> spin;
    // Eight frames of 0.0625 s make one spin of a coin last 0.5 s.
    for (int i = 1; i <= 8; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "efc_gold_%02d.png", i);
        spin.push_back(frames->findSpriteFrame(name));
    }
    char amount[32];
    std::snprintf(amount, sizeof amount, "%lld", static_cast<long long>(m_bonus));
    const eng::Vec2 centre(win.width / 2, win.height / 2);
    const eng::Vec2 bottom(win.width / 2, 30);
    for (int i = 0; i < 10; ++i) {
        eng::Sprite* coin = eng::Sprite::createWithSpriteFrameName("efc_gold_01.png");
        coin->setPosition(centre);
        addChild(coin);
        coin->runAction(eng::RepeatForever::create(
            eng::Animate::create(eng::Animation::createWithSpriteFrames(spin, 0.0625f))));
        // The path runs beside the endless spin as a second action: 0.5 s of hops, then 1 s down,
        // so a coin lasts 1.5 s.
        coin->runAction(eng::Sequence::create(eng::JumpBy::create(0.5f, eng::Vec2(0, 20), 20, 2),
                                              eng::MoveTo::create(1.f, bottom), eng::RemoveSelf::create()));

        eng::Label* label = eng::Label::createWithBMFont("fonts/efc_among_number.fnt", amount);
        label->setPosition(centre);
        label->setScale(0.8f);
        addChild(label);
        label->runAction(eng::Sequence::create(eng::MoveTo::create(1.f, bottom), eng::FadeOut::create(1.f),
                                               eng::RemoveSelf::create()));
    }
    return true;
}
