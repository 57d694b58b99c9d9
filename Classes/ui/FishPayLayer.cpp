#include "ui/FishPayLayer.h"

#include "data/LocalText.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/NinePatchSprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/runtime/ActionComposite.h"
#include "engine/runtime/ActionInterval.h"
#include "engine/runtime/Director.h"
#include "ui/GameButtons.h"
#include "ui/GamePropGive.h"
#include "ui/HudModal.h"

namespace {
const eng::Size kPayPanelSize(540, 340);
const eng::Size kMessageBox(330, 110); // four lines of the message
// From the panel's centre: the picture a little above, the price line below it.
constexpr float kPictureRise = 5.f;
constexpr float kPictureRiseWithPrice = 10.f;
constexpr float kPictureScaleWithPrice = 0.75f;
constexpr float kPriceDrop = 67.f;
constexpr float kPriceMargin = 60.f;
} // namespace

FishPayLayer* FishPayLayer::createLayer(std::string title, std::string message, std::string image,
                                        std::string buttonText, bool showPrice, int price) {
    return eng::createAutoreleased<FishPayLayer>(std::move(title), std::move(message), std::move(image),
                                                 std::move(buttonText), showPrice, price);
}

bool FishPayLayer::init(std::string title, std::string message, std::string image, std::string buttonText,
                        bool showPrice, int price) {
    m_title = std::move(title);
    m_message = std::move(message);
    m_image = std::move(image);
    m_buttonText = std::move(buttonText);
    m_showPrice = showPrice;
    m_price = price;
    return init();
}

bool FishPayLayer::init() {
    if (!CommonLayer::init())
        return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::ColorLayer* shade = hudui::addDimmer(this);

    eng::NinePatchSprite* panel = eng::NinePatchSprite::create("bg_dikuang.png");
    if (!panel)
        return false; // logged by the engine; a dialog without its panel cannot be confirmed
    const eng::Size img = panel->getOriginalSize();
    panel->setCapInsets(eng::Rect(img.width / 2, img.height / 2, 1, 1));
    panel->setPreferredSize(kPayPanelSize);
    panel->setPosition(win.width / 2, win.height / 2);
    shade->addChild(panel);
    GamePropGive::addTitlePlate(panel, m_title);
    buildOffer(panel);
    buildButtons(panel);
    return true;
}

void FishPayLayer::buildOffer(eng::Node* panel) {
    const eng::Size ps = panel->getContentSize();
    eng::Label* message = eng::Label::createWithSystemFont(m_message, "", 22);
    message->setHorizontalAlignment(eng::TextHAlignment::Center);
    message->setColor(eng::Color3B(249, 255, 77));
    message->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // Four lines fill the box; a longer text is shrunk to it, since below the box lies the picture.
    GamePropGive::fitBox(message, kMessageBox.width, kMessageBox.height);
    message->setPosition(ps.width / 2, 2 * ps.height / 3);
    panel->addChild(message, 10);

    if (eng::Sprite* picture = eng::Sprite::create(m_image)) {
        picture->setName("picture");
        if (m_showPrice) {
            // The price line needs the strip above the button, so the picture gives it up.
            picture->setScale(kPictureScaleWithPrice);
            picture->setPosition(ps.width / 2, ps.height / 2 + kPictureRiseWithPrice);
        } else {
            picture->setPosition(ps.width / 2, ps.height / 2 + kPictureRise);
        }
        panel->addChild(picture);
    }

    // What the button costs, between the picture and the button, so the player knows before paying.
    if (m_showPrice) {
        eng::Label* price = eng::Label::createWithSystemFont(priceText(m_price), "", 24);
        price->setColor(eng::Color3B(255, 255, 255));
        price->enableOutline(eng::Color4B(15, 83, 148, 255), 3);
        price->setPosition(ps.width / 2, ps.height / 2 - kPriceDrop);
        price->setName("price");
        GamePropGive::fitWidth(price, ps.width - kPriceMargin);
        panel->addChild(price, 10);
    }
}

void FishPayLayer::buildButtons(eng::Node* panel) {
    const eng::Size ps = panel->getContentSize();
    eng::Label* buttonText = eng::Label::createWithSystemFont(m_buttonText, "", 30);
    buttonText->enableOutline(eng::Color4B(15, 83, 148, 255), 8);
    if (ZqGameButton* pay = gamebuttons::withLabel(buttonText, "btn_di.png", [this]() { PayCallBack(); })) {
        pay->setAnchorPoint(eng::Vec2(0.5f, 0.8f));
        pay->setPosition(ps.width / 2, ps.height / 5);
        pay->setName("pay");
        panel->addChild(pay, 10);
    }
    if (ZqGameButton* close = gamebuttons::fromFile("guanbi_01.png", [this]() { CloseCallBack(); })) {
        close->setPosition(ps.width - 15, ps.height - 15);
        panel->addChild(close, 10);
    }
}

std::string FishPayLayer::priceText(int price) { return localText("price_tag") + std::to_string(price); }

void FishPayLayer::PayCallBack() {
    // Kept alive through the delegate's call: it may open another dialog or change scenes.
    retain();
    if (m_delegate)
        m_delegate->confirmPayBtnClick(this);
    removeFromParentAndCleanup(true);
    release();
}

void FishPayLayer::CloseCallBack() { removeFromParentAndCleanup(true); }
