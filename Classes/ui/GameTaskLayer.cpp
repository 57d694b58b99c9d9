/*
 * Builds the task board hidden, fills it with a task and animates it in and out. setTaskInfo sets
 * the fish and the reward and leaves the counter to updateTaskInfo, which can also be called alone
 * when only the progress has changed. showTask and hideTask share m_shown and one action tag, so
 * the later call replaces an animation still running. The finish button opens a purchase dialog,
 * whose confirmation comes back to confirmPayBtnClick. init must have succeeded first, since the
 * other methods use the nodes it creates without checking them.
 */
#include "ui/GameTaskLayer.h"

#include <algorithm>
#include <cstdio>

#include "data/LocalText.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/runtime/ActionComposite.h"
#include "engine/runtime/ActionInstant.h"
#include "engine/runtime/ActionInterval.h"
#include "engine/runtime/Director.h"
#include "ui/FishPayLayer.h"
#include "ui/GameButtons.h"
#include "ui/HudModal.h"
#include "ui/HudPurchase.h"
#include "ui/RewardArt.h"

namespace {
// One constant serves the price shown, the price charged and the product code, so the three stay
// on the same goods.
constexpr int kTaskGiftType = 10;
constexpr int kShowActionTag = 7301;
// Room for the fish picture between the board's edge, its title and the counter.
constexpr float kFishBoxWidth = 110.f;
constexpr float kFishBoxHeight = 52.f;
} // namespace

GameTaskLayer* GameTaskLayer::create() { return eng::createAutoreleased<GameTaskLayer>(); }

bool GameTaskLayer::init() {
    if (!eng::Layer::init())
        return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    m_panel = eng::Sprite::create("renwu_t.png");
    m_panel->setAnchorPoint(eng::Vec2(0.f, 0.f));
    m_panel->setPosition(14, win.height / 3);
    addChild(m_panel);
    const eng::Size ps = m_panel->getContentSize();

    m_finish = gamebuttons::fromFile("wancheng.png", [this] { finish_callback(); });
    // Without its button the board still works; getFinishButton then returns null.
    if (m_finish) {
        m_finish->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        // Centred on the board's edge at height 0, so half of the button hangs outside the board.
        m_finish->setPosition(ps.width / 2, 0);
        m_panel->addChild(m_finish);
    }
    m_fish = eng::Sprite::create();
    m_fish->setPosition(ps.width / 4, 0.73f * ps.height);
    m_panel->addChild(m_fish);
    m_progress = eng::Label::createWithBMFont("fonts/renwu.fnt", "");
    m_progress->setPosition(0.75f * ps.width, 0.73f * ps.height);
    m_panel->addChild(m_progress);
    m_reward = eng::Label::createWithBMFont("fonts/renwu.fnt", "");
    m_reward->setPosition(ps.width / 2, 0.28f * ps.height);
    m_panel->addChild(m_reward);
    // Matches the initial m_shown of false: the first showTask must not be taken for a repeat.
    m_panel->setVisible(false);
    return true;
}

void GameTaskLayer::setTaskInfo(int fishId, int progress, int target, long long reward, long long tickets) {
    char name[32];
    std::snprintf(name, sizeof name, "fish_%d_01.png", fishId);
    m_fish->setSpriteFrame(name);
    // The sheets draw fish nose up and at swimming size: on the board a fish lies nose right and fits
    // the space left of the counter, whatever its kind (a turned fish of an earlier task included).
    const eng::Size pic = m_fish->getContentSize();
    // A frame 60 wide and 200 high is upright, so along is 200 and across is 60. The scale is the
    // least of 1, 110/200 = 0.55 and 52/60 = 0.87; turned, the fish covers 110 by 33.
    const bool upright = pic.height > pic.width;
    const float along = upright ? pic.height : pic.width;
    const float across = upright ? pic.width : pic.height;
    float scale = 1.f;
    // A frame without size keeps scale 1 instead of dividing by zero.
    if (along > 0.f && across > 0.f)
        scale = std::min({1.f, kFishBoxWidth / along, kFishBoxHeight / across});
    m_fish->setRotation(upright ? 90.f : 0.f);
    m_fish->setScale(scale);
    updateTaskInfo(progress, target);

    char text[96];
    if (tickets != 0)
        std::snprintf(text, sizeof text, "%lld金币\n%lld奖券", reward, tickets);
    else
        std::snprintf(text, sizeof text, "%lld金币", reward);
    m_reward->setString(text);
}

void GameTaskLayer::updateTaskInfo(int progress, int target) {
    // Two ints of up to 11 characters, the slash and the end mark need 24 bytes at most.
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", progress, target);
    m_progress->setString(text);
}

void GameTaskLayer::showTask() {
    if (m_shown)
        return;
    m_shown = true;
    m_panel->stopActionByTag(kShowActionTag); // a hide still under way must not hide it again
    m_panel->setVisible(true);
    // Every show starts from the same small, clear state, also when it cuts off a hide halfway.
    m_panel->setOpacity(0);
    m_panel->setScale(0.1f);
    // Both run together: the board is opaque after 0.1 s and goes on growing until 0.3 s.
    eng::Action* in = eng::Spawn::create(eng::FadeIn::create(0.1f), eng::ScaleTo::create(0.3f, 1.f));
    in->setTag(kShowActionTag);
    m_panel->runAction(in);
}

void GameTaskLayer::hideTask() {
    // Asked every frame once the display time is over: a hide under way counts as hidden.
    if (!m_shown)
        return;
    m_shown = false;
    m_panel->stopActionByTag(kShowActionTag);
    // Hide comes after the Spawn in the sequence, so the panel stays visible until the 0.3 s
    // shrink is over.
    eng::Action* out = eng::Sequence::create(
        eng::Spawn::create(eng::FadeOut::create(0.1f), eng::ScaleTo::create(0.3f, 0.1f)),
        eng::Hide::create());
    out->setTag(kShowActionTag);
    m_panel->runAction(out);
}

void GameTaskLayer::finish_callback() {
    char message[512];
    std::snprintf(message, sizeof message, "%s\n%s\n%s", localText("taskgift_head").c_str(),
                  localText("taskgift_middle").c_str(), localText("taskgift_end").c_str());
    FishPayLayer* dialog =
        FishPayLayer::createLayer(localText("GiftString"), message, "bg_lipinzengsong.png",
                                  localText("Confirm"), true, hudpay::catalogPrice(kTaskGiftType));
    if (!dialog)
        return;
    dialog->setPayDelegate(this);
    hudui::showModal(dialog);
}

void GameTaskLayer::confirmPayBtnClick(FishPayLayer*) {
    hudpay::purchase(hudpay::catalogPrice(kTaskGiftType), kTaskGiftType, 0,
                     hudpay::productCode(kTaskGiftType), localText("GiftString"));
}
