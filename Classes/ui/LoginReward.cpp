/*
 * Builds the seven-box login board from stored keys and pays the box the player taps. init() reads
 * the streak day, the paid flag and the missed-day bits, and buildDayBox() turns them into one
 * look per box, leaving at most one box enabled. A tap runs RecvCallBack(), which updates the
 * keys, credits the coins, saves, and opens a popup whose confirmation closes the board. The
 * static methods work on the same keys, so a round can decide whether to show the board before one
 * exists; markShown() belongs with the showing, as it turns dueToday() off.
 */
#include "ui/LoginReward.h"

#include <cstdio>

#include "Game/ConnonLayer.h"
#include "Game/FishGameLayer.h"
#include "Game/FishGameScene.h"
#include "data/JsonDataUtil.h"
#include "data/LocalText.h"
#include "engine/io/UserDefault.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/NinePatchSprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/runtime/ActionComposite.h"
#include "engine/runtime/ActionInterval.h"
#include "engine/runtime/Director.h"
#include "platform/Analytics.h"
#include "player/CoinLedger.h"
#include "player/CommonGlobal.h"
#include "player/PlayerInfoManager.h"
#include "ui/CommonScene.h"
#include "ui/CongratulationsLayer.h"
#include "ui/GameButtons.h"
#include "ui/GamePropGive.h"
#include "ui/HudModal.h"
#include "ui/LayerOrder.h"
#include "ui/RewardArt.h"

namespace {
const char* const kDayKeys[LoginReward::kDays] = {"diyitian", "diertian",  "disantian", "disitian",
                                                  "diwutian", "diliutian", "diqitian"};

// Box k reads the login record whose key is k, for its figure, its payment and its report alike.
int32_t dayGold(int k) {
    JsonDataUtil* data = JsonDataUtil::getInstance();
    return data ? data->m_dailyLoginConfig.m_datas[k].gold : 0;
}

const eng::Size kLoginPanelSize(640, 400);
constexpr float kPanelRise = 35.f; // above the window's centre, clear of the cannon bar
constexpr float kLoginCloseInset = 15.f;
// The day boxes: four in the first row, three under them, from the panel's top-left corner.
const eng::Size kBoxSize(140, 140);
constexpr int kBoxesInFirstRow = 4;
// Four boxes across take 25 + 4 * 140 + 3 * 10 = 615 of the panel's 640, and the second row ends
// at 400 - 80 - 148 - 140 = 32 above the bottom edge. Changing the box size or the gaps means
// redoing both sums.
constexpr float kBoxesLeft = 25.f;
constexpr float kBoxesTopInset = 80.f;
constexpr float kBoxGapX = 10.f;
constexpr float kBoxGapY = 8.f;
constexpr float kBoxFontSize = 20.f;
constexpr float kGlowScale = 0.8f;
constexpr float kLoginGlowTurnSeconds = 7.f;
constexpr uint8_t kFutureDayOpacity = 175; // days still to come are shown faded
} // namespace

LoginReward* LoginReward::create() { return eng::createAutoreleased<LoginReward>(); }

// The stamp's tag equals the box's own tag, which does not clash because the search runs among the
// box's children.
eng::Node* LoginReward::getStamp(int k) const {
    ZqGameButton* box = getDayBox(k);
    return box ? box->getChildByTag(k) : nullptr;
}

// Relies on buildDayBox() disabling every box except today's unpaid one, so the first enabled box
// is the claimable one. Once RecvCallBack() has disabled it, the answer is null.
ZqGameButton* LoginReward::claimableBox() const {
    for (ZqGameButton* box : m_days)
        if (box && box->isEnabled())
            return box;
    return nullptr;
}

bool LoginReward::init() {
    if (!CommonLayer::init())
        return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::Node* panel = rewardart::centrePanel("bg_dikuang.png", kLoginPanelSize);
    panel->setPosition(win.width / 2, win.height / 2 + kPanelRise);
    addChild(panel);
    const eng::Size ps = panel->getContentSize();
    GamePropGive::addTitlePlate(panel, localText("login_award"));

    if ((m_close = gamebuttons::fromFile("guanbi_01.png", [this] { CloseCallBack(); }))) {
        m_close->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        m_close->setPosition(ps.width - kLoginCloseInset, ps.height - kLoginCloseInset);
        panel->addChild(m_close, 1000);
    }

    eng::UserDefault* store = eng::UserDefault::getInstance();
    int today = store->getIntegerForKey("LoginDaily", 0);
    // A stored 0 means no streak day is on record and is shown as day 1. It is written back
    // because todayIsUnpaid() reads the key itself and takes 0 as nothing on offer.
    if (today == 0) {
        today = 1;
        store->setIntegerForKey("LoginDaily", 1);
    }
    const bool claimedToday = store->getIntegerForKey("LoginRecv", 0) != 0;
    // Bit k stands for day k + 1: a value of 4 has bit 2 set and marks the third day as missed.
    const int32_t missed = store->getIntegerForKey("LoginMissed", 0);
    for (int k = 0; k < kDays; ++k) {
        ZqGameButton* box = buildDayBox(k, today, claimedToday, (missed >> k & 1) != 0);
        const eng::Size bs = box->getContentSize();
        // Box 5, for example, falls in row 1, column 1, so with 140-pixel boxes its corner is at x
        // = 150 + 25 = 175 and y = 400 - 80 - 148 = 172.
        const int row = k < kBoxesInFirstRow ? 0 : 1;
        const int col = k < kBoxesInFirstRow ? k : k - kBoxesInFirstRow;
        box->setPosition((bs.width + kBoxGapX) * col + kBoxesLeft,
                         ps.height - kBoxesTopInset - (bs.height + kBoxGapY) * row);
        panel->addChild(box, 100);
        m_days[k] = box;
    }
    return true;
}

ZqGameButton* LoginReward::buildDayBox(int k, int today, bool claimedToday, bool missed) {
    eng::NinePatchSprite* back = eng::NinePatchSprite::create("bg_10.png");
    ZqGameButton* box = ZqGameButton::create(back);
    // The size has to be set before getContentSize() is read below, as the children are placed
    // from it. The top-left anchor matches the corner positions init() computes.
    box->setPreferredSize(kBoxSize);
    box->setAnchorPoint(eng::Vec2(0.f, 1.f));
    const eng::Size bs = box->getContentSize();
    const eng::Vec2 mid(bs.width / 2, bs.height / 2);

    eng::Sprite* glow = eng::Sprite::create("bg_12_guang.png");
    glow->setPosition(mid);
    glow->setScale(kGlowScale);
    box->addChild(glow);
    glow->runAction(eng::RepeatForever::create(eng::RotateBy::create(kLoginGlowTurnSeconds, -360.f)));
    eng::Sprite* coins = eng::Sprite::create("ico_gold_yubi.png");
    coins->setPosition(mid);
    box->addChild(coins);

    char amount[16];
    std::snprintf(amount, sizeof amount, "%d", dayGold(k));
    eng::Label* amountLabel = eng::Label::createWithSystemFont(amount, "", kBoxFontSize);
    amountLabel->setPosition(bs.width / 2, bs.height / 4 - 5);
    box->addChild(amountLabel, 10);
    eng::Label* dayLabel = eng::Label::createWithSystemFont(localText(kDayKeys[k]), "", kBoxFontSize);
    dayLabel->setPosition(bs.width / 2, 3 * bs.height / 4);
    box->addChild(dayLabel);
    // Each box carries a stamp, hidden at first and tagged k, so that RecvCallBack() can reveal it
    // at the moment of claiming without building anything.
    eng::Sprite* stamp = eng::Sprite::create("lad_daziyilingqu.png");
    stamp->setPosition(mid);
    stamp->setVisible(false);
    box->addChild(stamp, 0, k);

    // today >= 1 here or -1 (the day after an unclaimed seventh): then every box is a future day.
    const int day = k + 1;
    // With today = 3, nothing claimed and only day 2 missed, day 1 is stamped, day 2 is dimmed,
    // day 3 stays enabled and days 4 to 7 are dimmed. Today's unpaid box matches this branch but
    // skips the inner test, which is what leaves it tappable.
    if (today > 0 && day == today) {
        if (claimedToday) {
            stamp->setVisible(true);
            box->setEnabled(false);
        }
    } else if (today > 0 && day < today && !missed) {
        stamp->setVisible(true);
        box->setEnabled(false);
    } else {
        // A future day, or a past one closed unpaid: dimmed and never stamped as claimed.
        amountLabel->setOpacity(kFutureDayOpacity);
        dayLabel->setOpacity(kFutureDayOpacity);
        box->setOpacity(kFutureDayOpacity);
        box->setEnabled(false);
    }

    // The tag is the only thing that tells RecvCallBack() which day was tapped, so it must stay
    // equal to the index in m_days.
    box->setTag(k);
    box->addTargetWithActionForControlEvents(
        [this](eng::Ref* sender, eng::ControlButton::EventType) { RecvCallBack(sender); },
        eng::ControlButton::TOUCH_UP_INSIDE);
    return box;
}

// Pays box k at most once: the enabled test refuses a box already claimed, past or still to come,
// and the box is disabled before any coins move, so a repeated tap ends at that test.
void LoginReward::RecvCallBack(eng::Ref* sender) {
    auto* box = dynamic_cast<ZqGameButton*>(sender);
    if (!box)
        return;
    const int k = box->getTag();
    if (k < 0 || k >= kDays || !box->isEnabled())
        return;
    if (eng::Node* stamp = box->getChildByTag(k))
        stamp->setVisible(true);
    box->setEnabled(false);

    eng::UserDefault* store = eng::UserDefault::getInstance();
    // The seventh day ends the streak: "LoginDaily" 0 says so, and "LoginRecv" is left as it was.
    if (k == kDays - 1) {
        // With 0 stored, todayIsUnpaid() is false for the rest of the day, and checkNewDay() turns
        // the 0 into day 1 on the next new day.
        store->setIntegerForKey("LoginDaily", 0);
    } else {
        store->setIntegerForKey("LoginDaily", k + 1);
        store->setIntegerForKey("LoginRecv", 1);
    }

    const int32_t gold = dayGold(k);
    // The credit has to come before saveAll(), or the save would record the day as paid without
    // its coins.
    coinledger::add(gold, "login");
    // The coins and the day's "paid" go to disk together, so a crash can neither lose the one nor
    // offer the box again.
    PlayerInfoManager::getInstance()->saveAll();
    Analytics::event("reward",
                     {Analytics::Field::number("coins", gold), Analytics::Field::number("day", k + 1),
                      Analytics::Field::text("reason", "连续登陆奖励(login reward)")});

    CongratulationsLayer* note = CongratulationsLayer::create(rewardart::coinMessage(gold));
    // The payment is complete by now. If the popup cannot be made or the running scene is not a
    // CommonScene, just the announcement is lost, and the board stays until its close button is
    // used.
    auto* scene = dynamic_cast<CommonScene*>(eng::Director::getInstance()->getRunningScene());
    if (!note || !scene)
        return;
    note->setDelegate(this);
    hudui::showModalOn(scene, note, layerorder::kDialogZ);
}

// The range test also rules out -1, the value checkNewDay() gives the day after the seventh went
// unclaimed, when no box is on offer.
bool LoginReward::todayIsUnpaid() {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    const int today = store->getIntegerForKey("LoginDaily", 0);
    return today >= 1 && today <= kDays && store->getIntegerForKey("LoginRecv", 0) == 0;
}

// The first test holds after runNewDayCheck() finds a new day, even with -1 stored, when the board
// appears with all its boxes dimmed. The second covers a day still unpaid whose board has not been
// shown.
bool LoginReward::dueToday() {
    // A day's panel is shown once: closed unclaimed, its box is forfeited.
    return CommonGlobal::getInstance()->getDayLoginTimes() == 1 ||
           (todayIsUnpaid() && eng::UserDefault::getInstance()->getIntegerForKey("LoginShown", 0) == 0);
}

// Both writes are needed, as each one switches off one half of dueToday(). The stored flag also
// tells checkNewDay() to count an unpaid day as missed instead of offering it again.
void LoginReward::markShown() {
    eng::UserDefault::getInstance()->setIntegerForKey("LoginShown", 1);
    CommonGlobal::getInstance()->setDayLoginTimes(0);
}

void LoginReward::CloseCallBack() { removeFromParentAndCleanup(true); }

// The cannon is refreshed after the payout when a round is running. Each step down to it is
// checked, so in another scene the refresh is skipped and the board still closes.
void LoginReward::confirmBtnClick(CongratulationsLayer*) {
    if (auto* game = dynamic_cast<FishGameScene*>(eng::Director::getInstance()->getRunningScene()))
        if (FishGameLayer* play = game->getGameLayer())
            if (ConnonLayer* cannon = play->getConnonLayer())
                cannon->updateConnon();
    removeFromParentAndCleanup(true);
}
