#include "ui/GameExitLayer.h"

#include <cstdio>
#include <cstdlib>

#include "data/JsonDataUtil.h"
#include "engine/nodes/ColorLayer.h"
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

GameExitLayer* GameExitLayer::create() {
    return eng::createAutoreleased<GameExitLayer>();
}

bool GameExitLayer::init()
{
    if (!CommonLayer::init())
        return false;
    BridgeUtils::getInstance()->PlayAd("");
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::ColorLayer* dimmer = hudui::addDimmer(this);
    eng::Node* panel = eng::NinePatchSprite::create("bg_dikuang.png");
    if (!panel)
        panel = eng::Node::create();
    panel->setContentSize(eng::Size(540, 340));
    panel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    panel->setPosition(win.width / 2, win.height / 2);
    dimmer->addChild(panel);
    const float pw = 540, ph = 340;

    if (eng::Sprite* plate = eng::Sprite::create("biaoti_miaoshadikuang.png")) {
        plate->setAnchorPoint(eng::Vec2(0.5f, 0.75f));
        plate->setPosition(pw / 2, ph + 50);
        panel->addChild(plate, 10);
        const eng::Size ts = plate->getContentSize();
        if (eng::Sprite* glow = eng::Sprite::create("efc_light.png")) {
            glow->setPosition(ts.width / 2, ts.height / 2);
            plate->addChild(glow, 10);
            glow->runAction(eng::RepeatForever::create(eng::RotateBy::create(5.f, 360.f)));
        }
        eng::Label* title = eng::Label::createWithSystemFont(hudui::text("SuperGiftBag"), "", 48);
        title->enableOutline(eng::Color4B(255, 125, 0, 255), 8);
        title->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        title->setPosition(ts.width / 2, ts.height / 2);
        GamePropGive::fitWidth(title, ts.width * 0.75f);
        plate->addChild(title, 10);
    }
    if (eng::Sprite* gift = eng::Sprite::create("bg_lipinzengsong.png")) {
        gift->setPosition(pw / 2, 280);
        panel->addChild(gift, 10);
    }
    // Under the gift, what it holds and costs (the pack GET GIFT sells) and what the red button does.
    {
        auto shop = JsonDataUtil::getInstance()->m_shopModelConfig.m_datas; // a copy, as when buying
        const Product pack = ProductCatalog::fromShop(shop[3]);
        char line[96];
        std::snprintf(line, sizeof line, "%d%s   %s", pack.coins, hudui::text("coin").c_str(),
                      FishPayLayer::priceText(pack.price).c_str());
        eng::Label* offer = eng::Label::createWithSystemFont(line, "", 28);
        offer->enableOutline(eng::Color4B(120, 50, 0, 255), 3);
        offer->setColor(eng::Color3B(255, 214, 64));
        offer->setPosition(pw / 2, 200);
        panel->addChild(offer, 10);
    }
    eng::Label* question = eng::Label::createWithSystemFont(hudui::text("exit_game"), "", 22);
    question->setColor(eng::Color3B(249, 255, 77));
    question->setPosition(pw / 2, 166);
    GamePropGive::fitWidth(question, pw - 60);
    panel->addChild(question, 10);

    struct Row {
        const char* image;
        const char* name;
        eng::Vec2 at;
        void (GameExitLayer::*handler)();
    } rows[] = {
        {"btn_canrenlikai.png", "leave", {100, 35}, &GameExitLayer::ExitCallback},
        {"btn_jixuyouxi.png", "continue", {pw - 100, 35}, &GameExitLayer::ContinueCallback},
        {"btn_lingqu.png", "take", {pw / 2, 110}, &GameExitLayer::GetBtnCallback},
    };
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
        auto handler = row.handler;
        button->addTargetWithActionForControlEvents(
            [this, handler](eng::Ref*, eng::ControlButton::EventType) { (this->*handler)(); },
            eng::ControlButton::TOUCH_UP_INSIDE);
        panel->addChild(button, 10);
    }
    return true;
}

void GameExitLayer::onEnter()
{
    BridgeUtils::getInstance()->ShowBannerView();
    CommonLayer::onEnter();
}

void GameExitLayer::onExit()
{
    BridgeUtils::getInstance()->HideBannerView();
    CommonLayer::onExit();
}

void GameExitLayer::ContinueCallback()
{
    BridgeUtils::getInstance()->PlayAd("");
    removeFromParentAndCleanup(true);
}

void GameExitLayer::ExitCallback()
{
    BridgeUtils::getInstance()->PlayAd("");
    // Coins spent since the last autosave (shots, a freeze) are kept: the record leaves as shown.
    PlayerInfoManager::getInstance()->saveAll();
    if (FishLoginScene* title = FishLoginScene::create())
        eng::Director::getInstance()->replaceScene(title);
}

void GameExitLayer::GetBtnCallback()
{
    // A copy: looking up a missing record must not add one to the loaded table.
    auto shop = JsonDataUtil::getInstance()->m_shopModelConfig.m_datas;
    const Product pack = ProductCatalog::fromShop(shop[3]);
    hudpay::purchase(pack.price, pack.type, pack.coins, pack.productCode, pack.name);
}
