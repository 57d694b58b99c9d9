/*
 * Puts the round's buttons on screen and turns taps into dialogs, purchases and freezes. Six of
 * the buttons go through openDialog, which passes on a tag; confirmPayBtnClick later reads that
 * tag to decide what to buy, pay out or start. Layout runs in a fixed order, because the height of
 * the power-up column places the summon, more and freeze buttons. Two timers run beside this, one
 * pulsing the buttons in turn and one watching for failed saves. m_frozenCount rises in
 * applyFreeze and falls again when a freeze overlay ends.
 */
#include "ui/FishUILayer.h"

#include <cstdio>

#include "Game/ConnonLayer.h"
#include "Game/FishGameLayer.h"
#include "Game/FishGameScene.h"
#include "data/JsonDataUtil.h"
#include "data/LocalText.h"
#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"
#include "engine/nodes/Sprite.h"
#include "engine/runtime/ActionComposite.h"
#include "engine/runtime/ActionInterval.h"
#include "engine/runtime/Director.h"
#include "platform/BridgeUtils.h"
#include "player/CoinLedger.h"
#include "player/CommonGlobal.h"
#include "player/PlayerInfoManager.h"
#include "ui/FishSettingUILayer.h"
#include "ui/GameButtons.h"
#include "ui/GameTaskLayer.h"
#include "ui/HudDebugScript.h"
#include "ui/HudModal.h"
#include "ui/HudPurchase.h"
#include "ui/LayerOrder.h"
#include "ui/ProductCatalog.h"
#include "ui/PurchaseNotice.h"

namespace {
// Hands out a reference into the loaded table, not a copy; the freeze takes its price from screen
// and its length from seconds.
const RoomModel& roomOne() { return JsonDataUtil::getInstance()->m_roomModelConfig.m_datas[1]; }
PlayerInfo* hudPlayer() { return PlayerInfoManager::getInstance()->getPlayerInfo(); }

// The subsidy shows while today's is still untaken and the player is below 500 coins.
bool subsidyAvailable() {
    // Both conditions must hold: with "dibao" at 0, 499 coins show the button and 500 hide it.
    return eng::UserDefault::getInstance()->getIntegerForKey("dibao", 0) == 0 && hudPlayer()->coins < 500;
}

// HUD layout, in window points.
constexpr float kEdge = 10.f; // buttons keep this far from the window's edges
constexpr float kEnergyLabelY = 30.f;
// Added to the energy button's height, not to its top edge, so it covers the 30 points below that
// button plus 30 of free space. Half of it separates bomb and frenzy.
constexpr float kPowerUpGap = 60.f;
constexpr float kSummonGap = 45.f;
constexpr float kMoreGap = 15.f;
constexpr float kFreezeGap = 30.f;
constexpr float kFreezeInset = 15.f;
constexpr float kSubsidyX = 245.f; // right of the player panel
constexpr float kSubsidyDrop = 7.f;
constexpr float kMallDrop = 25.f;
constexpr float kMallGlowFromRight = 70.f;
constexpr float kMallGlowFromTop = 65.f;
} // namespace

FishUILayer* FishUILayer::createUILayer(FishGameScene* scene) {
    return eng::createAutoreleased<FishUILayer>(scene);
}

// The scene is stored before the plain init runs. A layer set up through init() alone keeps a null
// m_scene, which is why the handlers test it.
bool FishUILayer::init(FishGameScene* scene) {
    m_scene = scene;
    return init();
}

bool FishUILayer::init() {
    if (!eng::Layer::init())
        return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();

    // Step 1: the daily-task board; the game scene reaches it through this layer.
    if ((m_taskLayer = GameTaskLayer::create()))
        addChild(m_taskLayer, 0);

    // A missing image leaves a hole in the HUD but never stops the round; log names the image.
    // Each button carries its name so that scripts and tests can find it.
    place(frameButton("setting_01.png", &FishUILayer::SettingCallBack), "setting", {0, 0}, {kEdge, kEdge},
          10);
    // Has to come before the fish and freeze buttons, whose heights are counted from this value.
    const float powerUpsTop = buildPowerUps(win.width);
    m_dibaoButton = frameButton("diBao_01.png", &FishUILayer::Assurance);
    place(m_dibaoButton, "dibao", {0, 1}, {kSubsidyX, win.height - kSubsidyDrop}, 10);
    if (m_dibaoButton)
        m_dibaoButton->setVisible(subsidyAvailable());
    buildFishButtons(powerUpsTop);
    buildMall(win);
    ZqGameButton* freeze = fileButton("btn_dingping.png", &FishUILayer::ForzenCallBack);
    place(freeze, "freeze", {1, 0}, {win.width - kFreezeInset, powerUpsTop + kFreezeGap}, 10);
    addPulse(freeze);

    m_frozenCount = 0;
    m_pulseCount = 0;
    // The period equals the length of one pulse, so one button finishes about when the next one
    // starts.
    schedule([this](float dt) { updateTextrute(dt); }, 10.f, "updateTextrute");
    schedule([this](float) { watchSaves(); }, 1.f, "watchSaves");
    huddebug::attachFromEnvironment(this);
    return true;
}

// The size goes back to the caller for stacking. A null button yields zero, so whatever is stacked
// on it moves down instead of failing.
eng::Size FishUILayer::place(ZqGameButton* b, const char* name, const eng::Vec2& anchor, const eng::Vec2& at,
                             int z) {
    if (!b)
        return eng::Size();
    b->setName(name);
    b->setAnchorPoint(anchor);
    b->setPosition(at);
    addChild(b, z);
    return b->getContentSize();
}

// The lambda keeps a bare this, so a button must not outlive the layer; place makes it a child.
ZqGameButton* FishUILayer::frameButton(const char* frame, void (FishUILayer::*handler)()) {
    return gamebuttons::fromFrame(frame, [this, handler] { (this->*handler)(); });
}

ZqGameButton* FishUILayer::fileButton(const char* file, void (FishUILayer::*handler)()) {
    return gamebuttons::fromFile(file, [this, handler] { (this->*handler)(); });
}

// Gives back the retain that addPulse took on each beat.
FishUILayer::~FishUILayer() {
    for (eng::Action* beat : m_pulseBeats)
        if (beat)
            beat->release();
}

namespace {
// Five beats of growing by a fifth and back: 10 s, one turn of the pulse.
eng::Action* makePulse() {
    // Each step multiplies the scale, so a beat goes 1, 1.2, 1, 1.2, 1 and ends where it began.
    // Four steps of 0.5 s make 2 s, and five repeats make the 10 s.
    auto* grow = eng::ScaleBy::create(0.5f, 1.2f);
    auto* beat = eng::Sequence::create(grow, grow->reverse(), grow->clone(), grow->reverse());
    return eng::Repeat::create(beat, 5);
}
} // namespace

// The two vectors are filled together and share an index: m_pulseBeats[i] belongs to
// m_pulseList[i]. A null button, or one without a background, enters neither. The order of calls
// is the order of pulsing.
void FishUILayer::addPulse(ZqGameButton* b) {
    if (b && b->getBackgroundSprite()) {
        m_pulseList.push_back(b->getBackgroundSprite());
        // Made with the button, so a turn of the pulse during play builds nothing.
        eng::Action* pulse = makePulse();
        pulse->retain();
        m_pulseBeats.push_back(pulse);
    }
}

// With buttons 80 high, energy spans 30 to 110, bomb starts at 80 + 60 = 140, frenzy at 140 + 80 +
// 30 = 250, and 330 is returned.
float FishUILayer::buildPowerUps(float W) {
    // Energy, bomb and frenzy stacked up the right edge, each the energy button's height apart.
    ZqGameButton* energy = frameButton("gaoNeng_01.png", &FishUILayer::EnergyCallBack);
    const float e = place(energy, "energy", {1, 0}, {W - kEdge, kEnergyLabelY}, 10).height;
    ZqGameButton* bomb = frameButton("quanPingYuPao_01.png", &FishUILayer::ScreenBoomCallBack);
    const float bombY = e + kPowerUpGap;
    place(bomb, "bomb", {1, 0}, {W - kEdge, bombY}, 10);
    ZqGameButton* passion = frameButton("jiQingYuFu_01.png", &FishUILayer::PassionFisherCallBack);
    const float passionY = bombY + e + kPowerUpGap / 2;
    const float passionH = place(passion, "passion", {1, 0}, {W - kEdge, passionY}, 10).height;
    for (ZqGameButton* b : {energy, bomb, passion})
        addPulse(b);
    return passionY + passionH;
}

// The anchor's y of -0.5 puts a button's bottom edge half its height above the given position.
// With a stack top of 330 and both buttons 80 high, summon is set at 375 and starts at 415; more
// is set at 375 - 80 - 15 = 280 and spans 320 to 400, which leaves the 15-point gap.
void FishUILayer::buildFishButtons(float powerUpsTop) {
    // Summon and more on the left edge, their height taken from the top of the power-up stack.
    ZqGameButton* summon = fileButton("icon_yuqunlaili.png", &FishUILayer::summonFishClicked);
    const eng::Size summonSize = summon ? summon->getContentSize() : eng::Size();
    const float summonY = powerUpsTop + kSummonGap;
    place(summon, "summon", {0.5f, -0.5f}, {summonSize.width / 2 + kEdge, summonY}, 0);
    ZqGameButton* more = fileButton("bt_more.png", &FishUILayer::moreAppClicked);
    const eng::Size moreSize = more ? more->getContentSize() : eng::Size();
    place(more, "more", {0.5f, -0.5f}, {moreSize.width / 2 + kEdge, summonY - summonSize.height - kMoreGap},
          0);
    addPulse(summon);
    addPulse(more);
}

void FishUILayer::buildMall(const eng::Size& win) {
    // The glow is decoration only: without its image the shop button is still built.
    if (eng::Sprite* glow = eng::Sprite::create("bg_12_guang.png")) {
        glow->setPosition(win.width - kMallGlowFromRight, win.height - kMallGlowFromTop);
        addChild(glow, layerorder::kMallGlowZ, layerorder::kMallGlowTag);
        glow->runAction(eng::RepeatForever::create(eng::RotateBy::create(7.f, -360.f)));
    }
    ZqGameButton* mall = frameButton("rechargeBar_01.png", &FishUILayer::MallCallBack);
    place(mall, "mall", {1, 1}, {win.width - kEdge, win.height - kMallDrop}, 10);
    addPulse(mall);
}

void FishUILayer::setDibaoVisible(bool visible) {
    if (m_dibaoButton)
        m_dibaoButton->setVisible(visible);
}

// Compares the current state with the one seen a second ago, so the run good, failed, failed,
// good, failed gives two notices, not three.
void FishUILayer::watchSaves() {
    // The save fails on the writer thread; the player hears of it once each time it starts failing.
    const bool failing = PlayerInfoManager::getInstance()->lastSaveFailed();
    if (failing && !m_toldSaveFailing) {
        eng::logInfo("save", "the player is told that progress is not being saved");
        PurchaseNotice::show(localText("progress_not_kept"));
    }
    m_toldSaveFailing = failing;
}

void FishUILayer::updateTextrute(float) {
    ++m_pulseCount;
    if (m_pulseList.empty())
        return;
    // The counter is raised first, so the first turn goes to index 1 and index 0 waits for a full
    // round. With seven buttons that is the bomb after 10 s and energy after 70 s.
    const size_t i = m_pulseCount % m_pulseList.size();
    eng::NinePatchSprite* target = m_pulseList[i];
    eng::Action* pulse = m_pulseBeats[i];
    // The button's own pulse is run again once it has finished; one still beating gets a new one
    // beside it, as it always did.
    target->runAction(pulse->getTarget() == nullptr ? pulse : makePulse());
}

// Nothing is bought or paid here; the tag is what links the dialog to its case in
// confirmPayBtnClick.
void FishUILayer::openDialog(int tag, const std::string& title, const std::string& message,
                             const std::string& image, const std::string& button, bool showPrice, int price) {
    FishPayLayer* dialog = FishPayLayer::createLayer(title, message, image, button, showPrice, price);
    if (!dialog)
        return;
    dialog->setPayDelegate(this);
    hudui::showModal(dialog, tag);
}

void FishUILayer::EnergyCallBack() {
    openDialog(kEnergyTag, localText("GiftString"), localText("superlight_head"), "bg_miaosha.png",
               localText("Confirm"), true, hudpay::catalogPrice(ProductCatalog::EnergyGift));
}

void FishUILayer::ScreenBoomCallBack() {
    openDialog(kScreenBombTag, localText("ScreenString"), hudui::lines({"screengun_head", "screengun_end"}),
               "bg_quanpinyupao.png", localText("Confirm"), true,
               hudpay::catalogPrice(ProductCatalog::ScreenBomb));
}

void FishUILayer::PassionFisherCallBack() {
    openDialog(kPassionTag, localText("PassionString"), hudui::lines({"passion_head", "passion_end"}),
               "bg_quanpinyupao.png", localText("Confirm"), true,
               hudpay::catalogPrice(ProductCatalog::Passion));
}

// Stays quiet while a gift dialog is open; a tap on the frenzy button skips this test.
void FishUILayer::setPassionDialog() {
    if (hudui::giftDialogOpen())
        return;
    PassionFisherCallBack();
}

void FishUILayer::Assurance() {
    // The day's subsidy is spent by opening its dialog, confirmed or not.
    eng::UserDefault::getInstance()->setIntegerForKey("dibao", 1);
    // Written out before the dialog opens, so a restart while it is showing does not offer the
    // subsidy again.
    eng::UserDefault::getInstance()->flush();
    setDibaoVisible(false);
    openDialog(kAssuranceTag, localText("AssuranceString"),
               hudui::lines({"assurance_head", "assurance_middle", "assurance_end"}) + "2000",
               "bg_lipinzengsong.png", localText("Freeget"), false, 2);
}

// A player with fewer coins than the freeze costs gets the screen bomb offer instead.
void FishUILayer::ForzenCallBack() {
    if (hudPlayer()->coins < roomOne().screen) {
        ScreenBoomCallBack();
        return;
    }
    openDialog(kFrozenTag, localText("ForzenString"),
               hudui::lines({"forzen_head", "forzen_middle"}) + "\n2000" + localText("coin"),
               "bg_lipinzengsong.png", localText("Confirm"), false, 2);
}

void FishUILayer::summonFishClicked() {
    openDialog(kSummonTag, localText("FishCollectString"),
               hudui::lines({"fishcollect_head", "fishcollect_end"}), "bg_zhaohuanyuqun.png",
               localText("Confirm"), true, hudpay::catalogPrice(ProductCatalog::FishSummon));
}

void FishUILayer::moreAppClicked() { BridgeUtils::getInstance()->PlayAd("AppWall"); }

void FishUILayer::MallCallBack() { hudpay::purchaseCoinPack(); }

void FishUILayer::SettingCallBack() { hudui::showModal(FishSettingUILayer::create()); }

void FishUILayer::confirmPayBtnClick(FishPayLayer* dialog) {
    switch (dialog ? dialog->getTag() : -1) {
    case kEnergyTag:
        hudpay::purchaseProduct(ProductCatalog::EnergyGift);
        break;
    case kScreenBombTag:
        hudpay::purchaseProduct(ProductCatalog::ScreenBomb);
        break;
    case kPassionTag:
        hudpay::purchaseProduct(ProductCatalog::Passion);
        break;
    case kSummonTag:
        hudpay::purchaseProduct(ProductCatalog::FishSummon);
        break;
    case kAssuranceTag:
        // The amount stands here, in the effect below and as text in Assurance; change all three
        // together.
        coinledger::add(2000, "subsidy");
        addAssuranceEffect(2000);
        if (m_scene)
            m_scene->getGameLayer()->getConnonLayer()->updateConnon();
        PlayerInfoManager::getInstance()->setUserInfo();
        break;
    case kFrozenTag:
        applyFreeze();
        break;
    default:
        break;
    }
    // Runs after each case, the default included.
    CommonGlobal::getInstance()->reset();
}

void FishUILayer::applyFreeze() {
    const RoomModel& room = roomOne();
    // The dialog checked the coins when it opened; a freeze is never bought into debt.
    if (hudPlayer()->coins < room.screen) {
        eng::logDebug("ui", "hud: freeze not applied, %lld coins are below its price %d",
                      static_cast<long long>(hudPlayer()->coins), room.screen);
        return;
    }
    // Raised only after the price check, so a refused freeze leaves no count behind. Each accepted
    // one adds 1, which ForzenScreenCallFun takes off again.
    ++m_frozenCount;
    if (m_scene)
        m_scene->setFrozen(true);
    coinledger::add(-static_cast<int64_t>(room.screen), "freeze");
    if (m_scene) {
        ForzenScreen msg;
        msg.a = 1;
        msg.b = 0;
        msg.seconds = room.seconds;
        m_scene->ForzenScreenMessage(msg);
        m_scene->getGameLayer()->getConnonLayer()->updateConnon();
    }
}
