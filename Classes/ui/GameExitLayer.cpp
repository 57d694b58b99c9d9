/*
 * Shows a gift offer when the player is about to leave the round, with buttons to leave, keep
 * playing or take the gift. init builds the panel, then the offer text, then the buttons, all
 * placed relative to that panel. The offer and the purchase both read shop record 3, so the price
 * shown is the price charged. Leaving saves the player's record before the title scene replaces
 * the current one.
 */
#include "ui/GameExitLayer.h"

#include <cstdio>
#include <cstdlib>

#include "data/JsonDataUtil.h"
#include "data/LocalText.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/NinePatchSprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/ActionComposite.h"
#include "engine/runtime/ActionInterval.h"
#include "engine/runtime/Director.h"
#include "platform/BridgeUtils.h"
#include "player/PlayerInfoManager.h"
#include "ui/FishLoginScene.h"
#include "ui/FishPayLayer.h"
#include "ui/GamePropGive.h"
#include "ui/HudModal.h"
#include "ui/HudPurchase.h"
#include "ui/ProductCatalog.h"
#include "ui/ZqGameButton.h"

namespace {
// Heights on the offer panel, from its bottom edge.
constexpr float kGiftY = 280.f;
constexpr float kOfferY = 200.f;
constexpr float kQuestionY = 166.f;
constexpr float kTakeY = 110.f;
constexpr float kBottomRowY = 35.f;
// Measured to the button's centre: on a panel 500 wide the two sit at 100 and 400.
constexpr float kSideButtonInset = 100.f; // leave / keep playing, from the panel's sides
constexpr float kOfferFontSize = 28.f;
constexpr float kQuestionFontSize = 22.f;
constexpr float kQuestionMargin = 60.f;
} // namespace

GameExitLayer* GameExitLayer::create() { return eng::createAutoreleased<GameExitLayer>(); }

bool GameExitLayer::init() {
    if (!CommonLayer::init())
        return false;
    BridgeUtils::getInstance()->PlayAd("");
    eng::Node* panel = GamePropGive::addOfferPanel(this);
    GamePropGive::addTitlePlate(panel, localText("SuperGiftBag"));
    buildOffer(panel);
    buildButtons(panel);
    return true;
}

void GameExitLayer::buildOffer(eng::Node* panel) {
    const float pw = panel->getContentSize().width;
    if (eng::Sprite* gift = eng::Sprite::create("bg_lipinzengsong.png")) {
        gift->setPosition(pw / 2, kGiftY);
        panel->addChild(gift, 10);
    }
    // Under the gift, what it holds and costs (the pack GET GIFT sells) and what the red button does.
    auto shop = JsonDataUtil::getInstance()->m_shopModelConfig.m_datas; // a copy, as when buying
    // Must be the same record as in GetBtnCallback, or the panel would advertise another pack than
    // it sells.
    const Product pack = ProductCatalog::fromShop(shop[3]);
    char line[96];
    // A line longer than 95 bytes is cut, which long translations could reach.
    std::snprintf(line, sizeof line, "%d%s   %s", pack.coins, localText("coin").c_str(),
                  FishPayLayer::priceText(pack.price).c_str());
    eng::Label* offer = eng::Label::createWithSystemFont(line, "", kOfferFontSize);
    offer->enableOutline(eng::Color4B(120, 50, 0, 255), 3);
    offer->setColor(eng::Color3B(255, 214, 64));
    offer->setPosition(pw / 2, kOfferY);
    panel->addChild(offer, 10);

    eng::Label* question = eng::Label::createWithSystemFont(localText("exit_game"), "", kQuestionFontSize);
    question->setColor(eng::Color3B(249, 255, 77));
    question->setPosition(pw / 2, kQuestionY);
    // Called after the text is set, with 30 points kept free on each side: a panel 500 wide leaves
    // 440.
    GamePropGive::fitWidth(question, pw - kQuestionMargin);
    panel->addChild(question, 10);
}

void GameExitLayer::buildButtons(eng::Node* panel) {
    const float pw = panel->getContentSize().width;
    struct Row {
        const char* image;
        const char* name;
        eng::Vec2 at;
        void (GameExitLayer::*handler)();
    } rows[] = {
        {"btn_canrenlikai.png", "leave", {kSideButtonInset, kBottomRowY}, &GameExitLayer::ExitCallback},
        {"btn_jixuyouxi.png",
         "continue",
         {pw - kSideButtonInset, kBottomRowY},
         &GameExitLayer::ContinueCallback},
        {"btn_lingqu.png", "take", {pw / 2, kTakeY}, &GameExitLayer::GetBtnCallback},
    };
    // A row whose image fails to load is skipped alone; the other buttons still appear.
    for (const Row& row : rows) {
        // Preferred size: the image's texture, as the texture cache loads it.
        eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(row.image);
        eng::NinePatchSprite* bg = eng::NinePatchSprite::create(row.image);
        if (!texture || !bg)
            continue;
        ZqGameButton* button = ZqGameButton::create(bg);
        button->setPreferredSize(texture->getContentSize());
        button->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        button->setPosition(row.at);
        button->setName(row.name);
        // Copied out of the row because the lambda outlives this local table.
        auto handler = row.handler;
        button->addTargetWithActionForControlEvents(
            [this, handler](eng::Ref*, eng::ControlButton::EventType) { (this->*handler)(); },
            eng::ControlButton::TOUCH_UP_INSIDE);
        panel->addChild(button, 10);
    }
}

// The banner ad is tied to the layer being on stage: shown here, hidden in onExit, so each way of
// closing the dialog takes it down.
void GameExitLayer::onEnter() {
    BridgeUtils::getInstance()->ShowBannerView();
    CommonLayer::onEnter();
}

void GameExitLayer::onExit() {
    BridgeUtils::getInstance()->HideBannerView();
    CommonLayer::onExit();
}

// Removing the layer is all it takes to go on; onExit hides the banner on the way.
void GameExitLayer::ContinueCallback() {
    BridgeUtils::getInstance()->PlayAd("");
    removeFromParentAndCleanup(true);
}

// The save comes before the scene change, so the record is handed over even if no title scene can
// be made; in that case the dialog simply stays.
void GameExitLayer::ExitCallback() {
    BridgeUtils::getInstance()->PlayAd("");
    // Coins spent since the last autosave (shots, a freeze) are kept: the record leaves as shown.
    PlayerInfoManager::getInstance()->saveAll();
    if (FishLoginScene* title = FishLoginScene::create())
        eng::Director::getInstance()->replaceScene(title);
}

// Starts the purchase and leaves the dialog open; nothing in this handler removes it.
void GameExitLayer::GetBtnCallback() {
    // A copy: looking up a missing record must not add one to the loaded table.
    auto shop = JsonDataUtil::getInstance()->m_shopModelConfig.m_datas;
    const Product pack = ProductCatalog::fromShop(shop[3]);
    hudpay::purchase(pack.price, pack.type, pack.coins, pack.productCode, pack.name);
}
