// The play layer's show: coin rewards and celebrations, lightning, sea backgrounds, the cut scene.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Game/AudioBridge.h"
#include "Game/CatchRules.h"
#include "Game/ConnonLayer.h"
#include "Game/FishGameData.h"
#include "Game/FishGameLayer.h"
#include "Game/KeptAnimations.h"
#include "Game/PlayerOperateManager.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LightningBolt.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/ActionComposite.h"
#include "engine/runtime/ActionEase.h"
#include "engine/runtime/ActionInstant.h"
#include "engine/runtime/ActionInterval.h"
#include "engine/runtime/Director.h"
#include "player/CoinLedger.h"
#include "player/CommonGlobal.h"
#include "player/PlayerInfoManager.h"
#include "ui/LayerOrder.h"
#include "ui/LevelUpLayer.h"

// For a picture named "x" the frames are x_01.png to x_08.png, so the artwork must supply numbers
// with two digits counted from 1.
eng::Animation* FishGameLayer::coinSpin(const std::string& picture) {
    return keptAnimation(
        m_coinSpins, picture,
        [&] {
            std::vector<std::string> names;
            char frame[100];
            for (int f = 1; f <= 8; ++f) {
                std::snprintf(frame, sizeof frame, "%s_%02d.png", picture.c_str(), f);
                names.emplace_back(frame);
            }
            return names;
        },
        0.0625f);
}

// Shows one catch and settles it in the same call. The coins on screen are only a show: the amount
// is credited while they are still in the air, so missing artwork or a removed sprite costs the
// player nothing. Money and level come before the save, and the celebration and the sound come
// last.
void FishGameLayer::createGettingGold(int, float x, float y, long long amount, int rate, int kind,
                                      bool bomb) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const CFishModel& look = FishGameData::getInstance()->m_cfishModelConfig.m_datas[kind];

    // The coins are children of this layer, so the cannon's position inside its own layer has the
    // cannon layer's offset added before it serves as their landing point.
    const eng::Vec2 cannonAt = m_connonLayer->getPosition() + m_connonLayer->getConnonPosition();
    static std::string frame; // kept: the name is longer than a string holds without an allocation
    frame.assign(look.glodpicture);
    frame.append("_01.png");
    for (int i = 0; i < look.Number; ++i) {
        eng::Sprite* coin = eng::Sprite::createWithSpriteFrameName(frame);
        // All coins of a catch use the same frame, so if the first cannot be made the rest cannot
        // either; the figure and the payment below still follow.
        if (!coin)
            break;
        addChild(coin, layerorder::kCoinZ);
        if (i == 0) {
            coin->setPosition(x, y);
        } else {
            // The first coin sits exactly on the catch and the others scatter around it. Each draw
            // is 0 to 119, so the offset runs from +60 (draw 0) down to -59 (draw 119) on each
            // axis.
            const float a = static_cast<float>(lrand48() % 120);
            const float b = static_cast<float>(lrand48() % 120);
            coin->setPosition(x + 60 - a, y + 60 - b);
        }
        // Coins that have landed leave their spin and flight for the next catch's coins.
        if (eng::Animation* spin = coinSpin(look.glodpicture)) {
            const KeptRun kept = m_coinSpinRuns.take(look.glodpicture, [spin] {
                KeptRun made;
                made.inner = eng::Animate::create(spin);
                made.run = eng::RepeatForever::create(made.inner);
                return made;
            });
            if (kept.run)
                coin->runAction(kept.run);
        }
        const KeptRun flight =
            m_coinFlights.take(std::make_pair(keptKeyBits(cannonAt.x), keptKeyBits(cannonAt.y)), [&] {
                KeptRun made;
                made.run =
                    eng::Sequence::create(eng::JumpBy::create(0.5f, eng::Vec2(0, 20), 20, 2),
                                          eng::MoveTo::create(1.f, cannonAt), eng::RemoveSelf::create());
                return made;
            });
        coin->runAction(flight.run);
    }

    char text[32];
    std::snprintf(text, sizeof text, "%lld", amount);
    if (eng::Label* label = eng::Label::createWithBMFont("fonts/efc_among_number.fnt", text)) {
        label->setPosition(x, y);
        label->setScale(0.8f);
        addChild(label, layerorder::kCatchFigureZ);
        // The figure climbs 40 units in one second, fades where it stops during the next, and then
        // removes itself.
        label->runAction(eng::Sequence::create(eng::MoveTo::create(1.f, eng::Vec2(x, y + 40)),
                                               eng::FadeOut::create(1.f), eng::RemoveSelf::create()));
    }

    PlayerInfo* info = PlayerInfoManager::getInstance()->getPlayerInfo();
    // The beam is the only catcher while the cannon is away in super mode.
    const CatchSource source = bomb                           ? CatchSource::Bomb
                               : m_connonLayer->isSuperMode() ? CatchSource::Beam
                                                              : CatchSource::Net;
    // The win is booked before the level is worked out, and setUserInfo() comes after both, so one
    // save covers the coins and any level-up.
    coinledger::win(amount, kind, source, m_connonLayer->getConnonRate());
    const int32_t gold =
        coinledger::track("levelup", [] { return PlayerInfoManager::getInstance()->UpdateLevelExp(); });
    // Every level-up gets its own layer: two from one volley overlap, each with its own bonus.
    if (gold > 0)
        if (LevelUpLayer* levelUp = LevelUpLayer::create(info->player_level, gold))
            addChild(levelUp, layerorder::kLevelUpZ);
    m_connonLayer->setLevel(0);
    PlayerInfoManager::getInstance()->setUserInfo();
    m_connonLayer->updateConnon();

    // A glow left from an earlier celebration stops turning, even when this catch earns none, but
    // stays until its own banner ends.
    if (eng::Node* glow = getChildByTag(layerorder::kCelebrationGlowTag))
        glow->stopAllActions();

    if (const char* textFrame = catchrules::celebrationFrame(catchrules::celebrationFor(rate))) {
        const eng::Vec2 at(win.width / 2, win.height * 0.55f);
        eng::Sprite* glow = eng::Sprite::create("efc_yellow.png");
        eng::Sprite* banner = eng::Sprite::createWithSpriteFrameName(textFrame);
        // Both pictures are needed or neither is shown: the glow turns for ever and only the
        // banner's sequence removes it, so a glow without a banner would never go away.
        if (glow && banner) {
            glow->setPosition(at);
            addChild(glow, layerorder::kCelebrationZ, layerorder::kCelebrationGlowTag);
            glow->runAction(eng::RepeatForever::create(eng::RotateBy::create(2.f, 360.f)));
            banner->setPosition(at);
            addChild(banner, layerorder::kCelebrationZ);
            // The banner swells to 1.2, dips to 0.7, settles at 1 and shrinks away, 5.03 seconds
            // in all. EffectState() has to come before RemoveSelf so that the glow leaves together
            // with its banner.
            banner->runAction(eng::Sequence::create(
                eng::ScaleTo::create(0.09f, 1.2f), eng::ScaleTo::create(0.11f, 0.7f),
                eng::ScaleTo::create(0.13f, 1.0f), eng::DelayTime::create(4.5f),
                eng::ScaleTo::create(0.2f, 0.1f),
                eng::CallFunc::create([this](eng::Node* n, void* d) { EffectState(n, d); }, glow),
                eng::RemoveSelf::create()));
        }
    }

    static const std::string kCoinSound = "audio/Effect/CoinFly.mp3"; // kept: too long to copy unallocated
    if (PlayerOperateManager::getInstance()->coinSoundAllowed())
        audiobridge::playEffect(kCoinSound);
}

void FishGameLayer::EffectState(eng::Node*, void* node) {
    // Only this banner's own end removes its glow, and both die with the layer, so the pointer holds.
    if (auto* glow = static_cast<eng::Node*>(node))
        glow->removeFromParentAndCleanup(true);
    // Cleared even when no glow was passed, so the state never depends on the picture.
    PlayerOperateManager::getInstance()->setFullBoomState(false);
}

void FishGameLayer::addlightningbolt(const eng::Vec2& from, const eng::Vec2& to) {
    eng::LightningBolt* bolt = eng::LightningBolt::create(from, to);
    if (!bolt)
        return;
    addChild(bolt); // default order: under the fish (z 2), over the sea
    // The two actions run side by side: the flash plays for one second while the sequence waits
    // that same second and then removes the bolt.
    bolt->runAction(eng::LightningFlash::create(1.f, 0.25f));
    bolt->runAction(eng::Sequence::create(eng::DelayTime::create(1.f), eng::RemoveSelf::create()));
}

void FishGameLayer::setBackGroundImage(const char* file) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    if (m_background) {
        eng::Sprite* old = m_background;
        old->setLocalZOrder(1);
        // The old picture fades for two seconds and removes itself, while the new one is put in
        // place at once; the change is therefore a blend without a gap.
        old->runAction(eng::Sequence::create(eng::FadeOut::create(2.f), eng::RemoveSelf::create()));
    }
    eng::Sprite* bg = eng::Sprite::create(file);
    if (!bg)
        return;
    bg->setPosition(win.width / 2, win.height / 2);
    const eng::Size bs = bg->getContentSize();
    // Points in the picture's own coordinates: for one of 1280 by 720 they are about (427, 240),
    // (853, 480) and (960, 240). The bubbles are children of the picture, so they leave with it.
    const eng::Vec2 spots[] = {{bs.width / 3, bs.height / 3},
                               {2 * bs.width / 3, 2 * bs.height / 3},
                               {3 * bs.width / 4, bs.height / 3}};
    for (const eng::Vec2& p : spots) {
        if (auto* bubbles = eng::ParticleSystem::create("particles/bubble.plist")) {
            bubbles->setPosition(p);
            bg->addChild(bubbles, layerorder::kBackgroundBubblesZ);
        }
    }
    m_grid->addChild(bg, layerorder::kSeaBedZ);
    m_background = bg;
}

void FishGameLayer::createCutScene(float) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    if (eng::Sprite* cut = eng::Sprite::create("efc_cutscenes.png")) {
        cut->setPosition(win.width / 2, win.height * 0.55f);
        cut->setScale(2.5f);
        addChild(cut, layerorder::kCatchFigureZ);
        // Shrinks from 2.5 to normal size in one second with a slight overshoot, holds for 0.3 and
        // fades in 0.2. The background below is changed straight away, without waiting for this.
        cut->runAction(eng::Sequence::create(eng::EaseBackOut::create(eng::ScaleTo::create(1.f, 1.f)),
                                             eng::DelayTime::create(0.3f), eng::FadeOut::create(0.2f),
                                             eng::RemoveSelf::create()));
    }
    m_backgroundIndex = (m_backgroundIndex + 1) % 3;
    // The index equal to backgroundNumber is passed over. With backgroundNumber 2 and the index at
    // 1, the step lands on 2 and moves on to 0, giving ditu001.jpg; one extra step is enough
    // because neighbouring indexes always differ.
    if (m_backgroundIndex == CommonGlobal::getInstance()->backgroundNumber)
        m_backgroundIndex = (m_backgroundIndex + 1) % 3;
    char file[32];
    std::snprintf(file, sizeof file, "ditu%03d.jpg", m_backgroundIndex + 1);
    setBackGroundImage(file);
}
