// The on-screen effects of the freeze, the passion mode and the subsidy.
#include <cstdio>

#include "Game/FishGameLayer.h"
#include "Game/FishGameScene.h"
#include "data/JsonDataUtil.h"
#include "data/LocalText.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/runtime/ActionComposite.h"
#include "engine/runtime/ActionInstant.h"
#include "engine/runtime/ActionInterval.h"
#include "engine/runtime/Director.h"
#include "ui/FishUILayer.h"
#include "ui/HudModal.h"
#include "ui/LayerOrder.h"

// The label is a child of the banner and leaves with it, but runs its own fade with the same
// timing. The whole lasts wait plus 1 s, so a wait of 0.3 gives 1.3 s. Without the banner image
// the text is dropped too.
void FishUILayer::addBanner(const std::string& text, float wait) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::Sprite* banner = eng::Sprite::create("lab_wanjiadingping.png");
    if (!banner)
        return;
    banner->setPosition(win.width / 2, 0.55f * win.height);
    addChild(banner, layerorder::kHudBannerZ);
    banner->runAction(eng::Sequence::create(eng::DelayTime::create(wait), eng::FadeOut::create(1.f),
                                            eng::RemoveSelf::create()));
    eng::Label* label = eng::Label::createWithSystemFont(text, "", 40);
    const eng::Size bs = banner->getContentSize();
    label->setPosition(bs.width / 2, bs.height / 2);
    banner->addChild(label);
    label->runAction(eng::Sequence::create(eng::DelayTime::create(wait), eng::FadeOut::create(1.f)));
}

// Leaves the dial on screen when the time is up: the caller must remove it. The result is used
// without a null test, hence the empty sprite as a stand-by.
eng::Node* FishUILayer::addCountdown(const eng::Vec2& at, float seconds, bool fromTop) {
    eng::Sprite* dial = eng::Sprite::create("efc_dingpin.png");
    if (!dial)
        dial = eng::Sprite::create(); // no art: the countdown still ends the effect on time
    eng::Vec2 pos = at;
    // Here `at` names the top edge: a dial 100 high at y 640 is centred on 590.
    if (fromTop)
        pos.y -= dial->getContentSize().height / 2;
    dial->setPosition(pos);
    addChild(dial, layerorder::kHudBannerZ);
    if (eng::Sprite* bar = eng::Sprite::create("lab_jindutiao.png")) {
        eng::ProgressTimer* timer = eng::ProgressTimer::create(bar);
        timer->setType(eng::ProgressTimer::Type::Radial);
        timer->setReverseDirection(true);
        const eng::Size ds = dial->getContentSize();
        timer->setPosition(ds.width / 2, ds.height / 2);
        dial->addChild(timer);
        timer->runAction(eng::ProgressFromTo::create(seconds, 100.f, 0.f));
    }
    return dial;
}

// The overlay's action sequence is what ends the freeze, so an empty sprite takes its place when
// the image is missing. The dial and banner only show the time and may go without touching
// m_frozenCount.
void FishUILayer::addFrozenEffect(float d, const std::string&) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::Sprite* overlay = eng::Sprite::create("bd-01.png");
    if (!overlay)
        overlay = eng::Sprite::create();
    overlay->setAdditive(true);
    overlay->setPosition(win.width / 2, win.height / 2);
    const eng::Size os = overlay->getContentSize();
    // The empty sprite may have no size, and dividing by it must be avoided.
    if (os.width > 0 && os.height > 0)
        overlay->setScale(win.width / os.width, win.height / os.height);
    overlay->setOpacity(0);
    addChild(overlay, layerorder::kFrozenOverlayZ);
    // The two fades take 0.5 s of the total: for d = 5 the hold is 4.5 and the sum is 5 again. At
    // 0.5 or below the hold is 0 and the overlay still lasts 0.5 s.
    const float hold = d > 0.5f ? d - 0.5f : 0.f;
    overlay->runAction(eng::Sequence::create(
        eng::FadeIn::create(0.25f), eng::DelayTime::create(hold), eng::FadeOut::create(0.25f),
        eng::CallFunc::create([this](eng::Node* n, void* s) { ForzenScreenCallFun(n, s); }, overlay)));

    eng::Node* dial = addCountdown(eng::Vec2(win.width / 2, 0.73f * win.height), d, false);
    dial->runAction(eng::Sequence::create(eng::DelayTime::create(d), eng::RemoveSelf::create()));
    addBanner(localText("forzen_middle"), 0.3f * d);
}

void FishUILayer::ForzenScreenCallFun(eng::Node*, void* sprite) {
    if (auto* node = static_cast<eng::Node*>(sprite))
        node->removeFromParentAndCleanup(true);
    // Overlapping freezes keep the round frozen until the last one ends.
    const int32_t before = m_frozenCount--;
    if (before == 1 && m_scene)
        m_scene->setFrozen(false);
}

// Shows the countdown and switches the mode off at its end; it does not switch the mode on. The
// length comes from the room table, and the dial hangs from the window's top edge.
void FishUILayer::addPassionEffect() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const float d =
        static_cast<float>(JsonDataUtil::getInstance()->m_roomModelConfig.m_datas[1].passionseconds);
    eng::Node* dial = addCountdown(eng::Vec2(win.width / 2, win.height), d, true);
    dial->runAction(eng::Sequence::create(
        eng::DelayTime::create(d),
        eng::CallFunc::create([this](eng::Node* n, void* s) { PassionCallFun(n, s); }, dial)));
    addBanner(localText("passion_model"), 0.3f);
}

void FishUILayer::PassionCallFun(eng::Node*, void* sprite) {
    // The first countdown to end switches the mode off, even when a second one still runs.
    if (m_scene)
        m_scene->getGameLayer()->setPassionMode(false);
    if (auto* node = static_cast<eng::Node*>(sprite))
        node->removeFromParentAndCleanup(true);
}

// Joins the "get" text, the number and the "coin" text; snprintf cuts anything beyond 255 bytes
// instead of overrunning the buffer.
void FishUILayer::addAssuranceEffect(long long amount) {
    char text[256] = {0};
    std::snprintf(text, sizeof text, "%s%lld%s", localText("get").c_str(), amount, localText("coin").c_str());
    addBanner(text, 0.3f);
}
