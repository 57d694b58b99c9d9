#include "Game/ConnonLayer.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "Game/AudioBridge.h"
#include "Game/FishGameData.h"
#include "Game/RoundHooks.h"
#include "data/JsonDataUtil.h"
#include "data/LocalText.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/runtime/ActionComposite.h"
#include "engine/runtime/ActionInterval.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListener.h"
#include "player/CoinLedger.h"
#include "player/PlayerInfoManager.h"
#include "ui/GameButtons.h"

namespace {
PlayerInfo* player() { return PlayerInfoManager::getInstance()->getPlayerInfo(); }

eng::Label* systemLabel(const std::string& text, float size) {
    return eng::Label::createWithSystemFont(text, "", size);
}

// The format must take exactly one long long. The buffer holds any 64-bit number, which needs at
// most 20 characters, and snprintf cuts longer text.
std::string format(const char* fmt, long long v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// The player panel (top left), in its own points.
constexpr float kInfoFontSize = 16.f;
const eng::Vec2 kNickAt(146, 72);
const eng::Vec2 kLevelAt(42, 45);
const eng::Vec2 kExpBarAt(67, 33);

// The cannon platform, in its own points from its bottom-left corner.
constexpr float kCoinsFontSize = 20.f;
const eng::Vec2 kCoinsAt(94, 18);
constexpr float kCountdownFontSize = 26.f;
const eng::Vec2 kCountdownAt(178, 22);
constexpr float kEnergyCentreX = 467.f;
constexpr float kEnergyY = 16.f;
constexpr float kChargeFontSize = 26.f;
const eng::Vec2 kChargeAt(464, 18);
const eng::Size kChargeButtonSize(160, 25);
const eng::Vec2 kPrevAt(198, 2);
const eng::Vec2 kNextAt(292, 2);
constexpr int kArrowZ = 5;
constexpr float kSuperCannonY = -200.f;
constexpr float kSuperLightY = -130.f;

// On the cannon: its id plate and the shot's cost.
constexpr float kIdFontSize = 12.f;
constexpr float kIdScale = 1.5f;
constexpr float kCostFontSize = 20.f;
const eng::Vec2 kCostAt(28, 28);
} // namespace

// The result is autoreleased, so the caller has to add it to a parent or retain it.
ConnonLayer* ConnonLayer::create() { return eng::createAutoreleased<ConnonLayer>(); }

ConnonLayer::~ConnonLayer() {
    for (const Zoom& z : m_zooms)
        z.action->release();
    if (m_touchListener)
        getEventDispatcher()->removeEventListener(m_touchListener);
}

// The click handler captures this layer, so the button must not outlive it. The result can be
// null, which callers check before placing it.
eng::Node* ConnonLayer::makeButton(const char* frame, void (ConnonLayer::*handler)()) {
    ZqGameButton* button = gamebuttons::fromFrame(frame, [this, handler]() { (this->*handler)(); });
    if (button)
        button->setZoomOnTouchDown(false);
    return button;
}

bool ConnonLayer::init() {
    if (!eng::Layer::init())
        return false;
    // The order matters: buildFrame makes the panel and platform that later steps attach to, and
    // setConnonImg writes to the cannon and labels made by buildCannon.
    buildFrame();
    swallowPlatformTouches();
    buildPlayerInfo();
    buildCoinsAndEnergy();
    buildPlusMinus();
    buildCannon();
    buildSuperCannon();
    setConnonImg();
    m_inSuper = false;
    m_trickle.reset();
    return true;
}

void ConnonLayer::buildFrame() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    m_root = eng::Node::create();
    addChild(m_root, 10);
    m_infoPanel = eng::Sprite::createWithSpriteFrameName("player_info.png");
    m_infoPanel->setAnchorPoint(eng::Vec2(0, 1));
    m_infoPanel->setPosition(0, win.height);
    m_root->addChild(m_infoPanel, 10);
    m_platform = eng::Sprite::createWithSpriteFrameName("pao_tai.png");
    m_platform->setAnchorPoint(eng::Vec2(0.5f, 0));
    m_platform->setPosition(win.width / 2, 0);
    // The cannon's figures are drawn after everything else on the platform (see buildCannon).
    m_platform->setOverlayRoot(true);
    m_root->addChild(m_platform);
}

void ConnonLayer::swallowPlatformTouches() {
    // Touches on the platform (arrows, charge button) never reach the play layer.
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](eng::Touch* t, eng::Event*) {
        // Tested in the platform's own space, so the touch area follows the platform if it is
        // moved or scaled.
        const eng::Vec2 p = m_platform->convertToNodeSpace(t->getLocation());
        const eng::Size s = m_platform->getContentSize();
        // True claims the touch, and the swallow flag then stops it from going further; false lets
        // it pass on to the play layer.
        return p.x >= 0 && p.y >= 0 && p.x < s.width && p.y < s.height;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, m_platform);
    m_touchListener = listener;
}

void ConnonLayer::buildPlayerInfo() {
    m_nickLabel = systemLabel(player()->player_nick, kInfoFontSize);
    m_nickLabel->setPosition(kNickAt);
    m_infoPanel->addChild(m_nickLabel);
    m_levelLabel = systemLabel(format("%lld", player()->player_level), kInfoFontSize);
    m_levelLabel->setPosition(kLevelAt);
    m_infoPanel->addChild(m_levelLabel);
    m_expBar = eng::Sprite::createWithSpriteFrameName("progress_playerExp.png");
    // With the anchor on the left edge, setScaleX fills the bar from left to right.
    m_expBar->setAnchorPoint(eng::Vec2(0, 0));
    m_expBar->setPosition(kExpBarAt);
    m_infoPanel->addChild(m_expBar);
    // The argument is ignored; the call sizes the new bar from the player's record, so m_expBar
    // must exist by now.
    setLevel(0);
}

void ConnonLayer::buildCoinsAndEnergy() {
    m_coinsLabel = systemLabel(format("%lld", player()->coins), kCoinsFontSize);
    // Coins change on every shot and the countdown every second: drawn from cached digits.
    m_coinsLabel->setNumberGlyphs(true);
    m_coinsLabel->setPosition(kCoinsAt);
    m_platform->addChild(m_coinsLabel);
    m_countdownLabel = systemLabel(format("%lld", player()->countdownSeconds), kCountdownFontSize);
    m_countdownLabel->setNumberGlyphs(true);
    m_countdownLabel->setPosition(kCountdownAt);
    m_platform->addChild(m_countdownLabel);
    m_energyBar = eng::Sprite::createWithSpriteFrameName("progress_energy.png");
    m_energyBar->setAnchorPoint(eng::Vec2(0, 0.5f));
    m_energyBar->setPosition(kEnergyCentreX - m_energyBar->getContentSize().width / 2, kEnergyY);
    m_energyBar->setScaleX(static_cast<float>(player()->Energy) / 1000.f);
    m_platform->addChild(m_energyBar);
    m_chargeLabel = systemLabel(localText("charge_energy"), kChargeFontSize);
    m_chargeLabel->setColor(eng::Color3B(255, 0, 0));
    m_chargeLabel->setPosition(kChargeAt);
    // Red on the navy slot is dark: a pale rim lifts it without changing its colour or size.
    m_chargeLabel->enableOutline(eng::Color4B(255, 235, 235, 255), 3);
    m_platform->addChild(m_chargeLabel);
    if ((m_chargeButton = gamebuttons::fromFile("transparent.png", [this]() { fullSuperCallBack(); }))) {
        static_cast<ZqGameButton*>(m_chargeButton)->setPreferredSize(kChargeButtonSize);
        m_chargeButton->setPosition(kChargeAt);
        m_platform->addChild(m_chargeButton);
    }
    setSuperfullVisible(false);
}

void ConnonLayer::buildPlusMinus() {
    if ((m_prevButton = makeButton("prev_01.png", &ConnonLayer::connonSubReact))) {
        m_prevButton->setAnchorPoint(eng::Vec2(0, 0));
        m_prevButton->setPosition(kPrevAt);
        m_platform->addChild(m_prevButton, kArrowZ); // above the cannon's barrel
    }
    if ((m_nextButton = makeButton("next_01.png", &ConnonLayer::connonPlusReact))) {
        m_nextButton->setAnchorPoint(eng::Vec2(0, 0));
        m_nextButton->setPosition(kNextAt);
        m_platform->addChild(m_nextButton, kArrowZ);
    }
}

void ConnonLayer::buildCannon() {
    const eng::Size ps = m_platform->getContentSize();
    m_cannon = eng::Sprite::createWithSpriteFrameName("cannon_02.png");
    m_cannon->setAnchorPoint(eng::Vec2(0.5f, 0));
    m_cannon->setPosition(ps.width / 2, ps.height / 4);
    m_platform->addChild(m_cannon);
    const eng::Size cs = m_cannon->getContentSize();
    m_rateBack = eng::Sprite::createWithSpriteFrameName("bei_bg.png");
    m_rateBack->setPosition(cs.width, cs.height / 2);
    // The arrows sit above the cannon so its barrel never hides them, and the plate and cost sit
    // above the arrows so a cannon turned towards one never hides its figures.
    m_rateBack->setDrawLast(true);
    m_cannon->addChild(m_rateBack);
    m_idLabel = systemLabel("", kIdFontSize);
    m_idLabel->setPosition(m_rateBack->getContentSize().width / 4, m_rateBack->getContentSize().height / 2);
    // Dark and drawn larger than its 12 points: white on the yellow plate read as a speck.
    m_idLabel->setColor(eng::Color3B(70, 35, 0));
    m_idLabel->setScale(kIdScale);
    // The cannon's zoom takes this label across raster sizes on every shot: digits come from the strip.
    m_idLabel->setNumberGlyphs(true);
    m_rateBack->addChild(m_idLabel);
    m_costLabel = systemLabel("", kCostFontSize);
    m_costLabel->setPosition(kCostAt);
    // A dark rim keeps the figure readable where it swings over the arrows, fish and the plate.
    m_costLabel->enableOutline(eng::Color4B(10, 30, 60, 255), 3);
    m_costLabel->setDrawLast(true);
    m_cannon->addChild(m_costLabel);
    m_connonStatus = ConnonNormal;
}

void ConnonLayer::buildSuperCannon() {
    // Both wait below the platform until super mode raises them.
    const eng::Size ps = m_platform->getContentSize();
    m_superCannon = eng::Sprite::createWithSpriteFrameName("cannon_02.png");
    m_superCannon->setAnchorPoint(eng::Vec2(0.5f, 0));
    m_superCannon->setPosition(ps.width / 2, kSuperCannonY);
    m_platform->addChild(m_superCannon);
    m_superLight = eng::Sprite::create("chaojipng.png");
    m_superLight->setAnchorPoint(eng::Vec2(0.5f, 0));
    m_superLight->setPosition(ps.width / 2, kSuperLightY);
    m_platform->addChild(m_superLight);
}

// The position number is only stored. The platform goes to the bottom centre whatever its value.
void ConnonLayer::setConnonPosition(int position) {
    m_connonPosition = position;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const eng::Size ps = m_platform->getContentSize();
    m_platform->setAnchorPoint(eng::Vec2(0.5f, 0));
    m_platform->setPosition(win.width / 2, 0);
    m_cannon->setAnchorPoint(eng::Vec2(0.5f, 0));
    m_cannon->setPosition(ps.width / 2, ps.height / 4);
    setConnonImg();
}

// Changes the choice only; the picture, id and cost stay as they were until setConnonImg runs.
void ConnonLayer::setValidBattery(std::vector<int> list) { m_choice.setValid(list); }

void ConnonLayer::setConnonImg() {
    // With no valid choice the old picture stays, but the labels are still rewritten.
    if (m_choice.indexValid()) {
        const BatteryModel& model = FishGameData::getInstance()->m_batteryModelConfig.m_datas[m_choice.id()];
        m_cannon->setSpriteFrame(model.reslId + ".png");
    }
    updateBatteryInfo();
}

void ConnonLayer::updateBatteryInfo() {
    const int id = m_choice.id();
    m_idLabel->setString(format("%lld", id));
    // The cost is based on the rate of room entry 1, whichever cannon is chosen.
    const int32_t rate = JsonDataUtil::getInstance()->m_roomModelConfig.m_datas[1].rate;
    m_costLabel->setString(format("%lld", cannon::shotCost(rate, id)));
}

// This is the platform's bottom centre, and both aiming methods measure from it. The cannon's own
// base sits a quarter of the platform's height above it.
eng::Vec2 ConnonLayer::getConnonPosition() const { return m_platform->getPosition(); }

void ConnonLayer::setConnonDirectionByShootPoint(float x, float y) {
    const eng::Vec2 p = getConnonPosition();
    m_cannon->setRotation(cannon::aimRotation(p.x, p.y, x, y, m_cannon->getRotation()));
}

void ConnonLayer::setSuperLightConnonDirectionByShootPoint(float x, float y) {
    const eng::Vec2 p = getConnonPosition();
    m_superCannon->setRotation(cannon::aimRotation(p.x, p.y, x, y, m_superCannon->getRotation()));
    // The glow is the beam's sight: it turns with the super cannon about its own foot.
    m_superLight->setRotation(m_superCannon->getRotation());
}

void ConnonLayer::setConnonAnimation(float t) {
    // A zoom only this layer still holds has finished and may run again: a shot builds no actions.
    for (const Zoom& z : m_zooms)
        if (z.duration == t && z.action->getReferenceCount() == 1) {
            m_cannon->runAction(z.action);
            return;
        }
    eng::Action* zoom =
        eng::Sequence::create(eng::ScaleTo::create(t / 2, 1.1f), eng::ScaleTo::create(t / 2, 1.0f));
    zoom->retain();
    m_zooms.push_back({t, zoom});
    m_cannon->runAction(zoom);
}

void ConnonLayer::connonSubReact() {
    if (m_choice.ids().empty()) {
        m_choice.previous();
        return;
    }
    m_choice.previous();
    setConnonImg();
    static const std::string kSound =
        "audio/Effect/SwitchSilo.mp3"; // kept: too long to copy without an allocation
    audiobridge::playEffect(kSound);
}

void ConnonLayer::connonPlusReact() {
    if (m_choice.ids().empty()) {
        m_choice.next();
        return;
    }
    m_choice.next();
    setConnonImg();
    static const std::string kSound =
        "audio/Effect/SwitchSilo.mp3"; // kept: too long to copy without an allocation
    audiobridge::playEffect(kSound);
}

void ConnonLayer::updateConnon() {
    PlayerInfo* info = player();
    // Called before the coins are read, so the label shows the balance it leaves behind. The
    // experience bar and the energy gauge are refreshed separately, by setLevel and updateEnergy.
    coinledger::clampNegative();
    m_nickLabel->setString(info->player_nick);
    m_levelLabel->setString(format("%lld", info->player_level));
    m_coinsLabel->setString(format("%lld", info->coins));
}

// The parameter is unused; the level comes from the player's record.
void ConnonLayer::setLevel(int) {
    PlayerInfo* info = player();
    auto& levels = JsonDataUtil::getInstance()->m_playerModelConfig.m_datas;
    // In 64 bits: a record at the last possible level has no next one to add to.
    const int64_t count = static_cast<int64_t>(levels.size());
    // The bar measures against the next level's entry, held at the last one: with 50 levels, level
    // 3 uses entry 4 and level 50 uses entry 50.
    const int64_t next = std::min<int64_t>(static_cast<int64_t>(info->player_level) + 1, count);
    // The field called speed supplies the experience figure that fills the bar.
    const int need = static_cast<int>(levels[static_cast<int32_t>(next)].speed);
    // An experience of 30 against a need of 120 gives 0.25. A need of 0 gives an empty bar instead
    // of a division by zero.
    m_expBar->setScaleX(need > 0 ? static_cast<float>(info->exp) / static_cast<float>(need) : 0.f);
}

void ConnonLayer::updateEnergy() {
    PlayerInfo* info = player();
    const cannon::GaugeView v = cannon::gaugeFor(info->Energy);
    m_energyBar->setScaleX(v.barScale);
    if (v.startSuper) {
        // Starting super mode costs one unit, so the next call hands gaugeFor a different value.
        // The prompt's visibility is left alone on this path.
        info->Energy -= 1;
        BulletToSuperShow();
    } else {
        setSuperfullVisible(v.chargePrompt);
    }
}

void ConnonLayer::setSuperfullVisible(bool v) {
    // The blink sets the label's visibility itself, so a hidden prompt must not keep blinking: it
    // runs only while the prompt is shown.
    constexpr int kBlinkTag = 0x0b11;
    if (!v) {
        m_chargeLabel->stopActionByTag(kBlinkTag);
        // A blink stopped halfway may leave the label faded, so full opacity is restored for the
        // next showing.
        m_chargeLabel->setOpacity(255);
    } else if (!m_chargeLabel->getActionByTag(kBlinkTag)) {
        // Reached only when no blink is running, so repeated calls with true neither stack nor
        // restart it. One round lasts 1 + 2 + 1 = 4 seconds.
        eng::Action* blink = eng::RepeatForever::create(eng::Sequence::create(
            eng::FadeIn::create(1.f), eng::Blink::create(2.f, 1), eng::FadeOut::create(1.f)));
        blink->setTag(kBlinkTag);
        m_chargeLabel->runAction(blink);
    }
    m_chargeLabel->setVisible(v);
    // Gauge and prompt share one slot, so exactly one of them is visible.
    m_energyBar->setVisible(!v);
}

void ConnonLayer::updatePlayerWeath(float) {
    PlayerInfo* info = player();
    // The labels are rewritten only when this yields true, which spares the text work on other
    // frames. The elapsed time passed to the method is not used.
    if (coinledger::track("trickle", [&] { return m_trickle.frame(info->countdownSeconds, info->coins); })) {
        m_countdownLabel->setString(format("%lld", info->countdownSeconds));
        updateConnon();
    }
}

// Restarts m_trickle and shows the record's countdown again; the coins label is not touched.
void ConnonLayer::reSetTimeEnd() {
    m_trickle.reset();
    m_countdownLabel->setString(format("%lld", player()->countdownSeconds));
}

void ConnonLayer::fullSuperCallBack() { roundhooks::offerEnergyGift(this); }

// The dialog passed in is not used. Both the offer and the purchase are handed to roundhooks, so
// this layer changes neither energy nor coins for them.
void ConnonLayer::confirmPayBtnClick(FishPayLayer*) { roundhooks::buyEnergyGift(); }

// Gives a read-only view of the label, which is null until init has built it.
const eng::Node* ConnonLayer::getChargePrompt() const { return m_chargeLabel; }

const eng::Node* ConnonLayer::getInfoPanel() const { return m_infoPanel; }
