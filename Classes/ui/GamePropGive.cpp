/*
 * Assembles the framed offer panel from static steps that other dialogs reuse, and builds a
 * one-button gift dialog on top of them. createLayer hands its texts to the private init, which
 * stores them and then lets the public init draw the panel. A press runs PayCallBack, which
 * informs the delegate and then removes the dialog. The delegate is a plain member to be set after
 * creation; while it is null, the button just closes the dialog.
 */
#include "ui/GamePropGive.h"

#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/NinePatchSprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/runtime/ActionComposite.h"
#include "engine/runtime/ActionInterval.h"
#include "engine/runtime/Director.h"
#include "ui/GameButtons.h"
#include "ui/HudModal.h"

namespace {
// Fixed whatever the window size. buildOfferPanel derives its heights from it: message centre near
// 227, picture centre at 175, button anchor at 68.
const eng::Size kOfferPanelSize(540, 340);
constexpr float kPlateRise = 50.f; // how far the title plate stands above the panel's top edge
constexpr float kGlowTurnSeconds = 5.f;
constexpr float kTitleFontSize = 48.f;
} // namespace

GamePropGive* GamePropGive::createLayer(std::string title, std::string message, std::string image,
                                        std::string button, bool flag, int number) {
    return eng::createAutoreleased<GamePropGive>(std::move(title), std::move(message), std::move(image),
                                                 std::move(button), flag, number);
}

bool GamePropGive::init(std::string title, std::string message, std::string image, std::string button,
                        bool flag, int number) {
    // The fields are filled before init() runs, because that is where they are read to build the
    // panel.
    m_title = std::move(title);
    m_message = std::move(message);
    m_flag = flag;
    m_image = std::move(image);
    m_number = number;
    m_buttonText = std::move(button);
    return init();
}

bool GamePropGive::init() {
    if (!CommonLayer::init())
        return false;
    // m_button is written only when the button could be made; otherwise it keeps its null default.
    buildOfferPanel(
        this, m_title, m_message, m_image, m_buttonText, false, [this] { PayCallBack(); }, &m_button);
    return true;
}

void GamePropGive::PayCallBack() {
    // Keep this alive through the delegate call: it may open other layers, never this one.
    retain();
    // The delegate runs while the dialog is still in the scene with its fields intact, so it can
    // read them from the pointer it gets.
    if (m_delegate)
        m_delegate->confirmBtnClick(this);
    removeFromParentAndCleanup(true);
    // Balances the retain above and may destroy the dialog, so no member may be used after it.
    release();
}

// Compares the unscaled width, so a second call does not shrink the node twice. A 600 wide node
// with a limit of 480 gets scale 0.8; one that fits keeps the scale it has, and a limit of zero or
// less changes nothing.
void GamePropGive::fitWidth(eng::Node* node, float width) {
    const float w = node->getContentSize().width;
    if (w > width && width > 0)
        node->setScale(width / w);
}

void GamePropGive::fitBox(eng::Label* label, float width, float height) {
    // Height 0 lets the wrapped text grow as tall as it needs, which is what the next line
    // measures.
    label->setDimensions(width, 0);
    const float tall = label->getContentSize().height;
    if (tall > height && height > 0) {
        // Scaling shrinks both directions: text 220 tall in a 330x110 box gets scale 0.5 and so
        // appears only 165 wide.
        label->setDimensions(width, tall);
        label->setScale(height / tall);
    } else {
        // Short text still takes the full box, so its place on the panel does not depend on the
        // number of lines.
        label->setDimensions(width, height);
    }
}

eng::Node* GamePropGive::addOfferPanel(eng::Node* parent) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::ColorLayer* dimmer = hudui::addDimmer(parent);
    eng::Node* panel = eng::NinePatchSprite::create("bg_dikuang.png");
    if (!panel)
        panel = eng::Node::create();
    // Set on whichever node was made, so callers can lay out against 540x340 even without the
    // frame art.
    panel->setContentSize(kOfferPanelSize);
    panel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    panel->setPosition(win.width / 2, win.height / 2);
    // The panel hangs on the dimmer, not directly on parent, so the two are shown and removed
    // together.
    dimmer->addChild(panel);
    return panel;
}

void GamePropGive::addTitlePlate(eng::Node* panel, const std::string& title) {
    eng::Sprite* plate = eng::Sprite::create("biaoti_miaoshadikuang.png");
    if (!plate)
        return;
    const eng::Size ps = panel->getContentSize();
    plate->setAnchorPoint(eng::Vec2(0.5f, 0.75f));
    // With the anchor at three quarters of its height, a plate 100 tall on the 340 high panel
    // spans 315 to 415 and so overlaps the top edge by 25.
    plate->setPosition(ps.width / 2, ps.height + kPlateRise);
    panel->addChild(plate, 10);
    const eng::Size ts = plate->getContentSize();
    if (eng::Sprite* glow = eng::Sprite::create("efc_light.png")) {
        glow->setPosition(ts.width / 2, ts.height / 2);
        plate->addChild(glow, 10);
        // RotateBy is relative, so each full turn starts at the angle where the last one ended and
        // the loop shows no jump.
        glow->runAction(eng::RepeatForever::create(eng::RotateBy::create(kGlowTurnSeconds, 360.f)));
    }
    eng::Label* titleLabel = eng::Label::createWithSystemFont(title, "", kTitleFontSize);
    titleLabel->enableOutline(eng::Color4B(255, 125, 0, 255), 8);
    titleLabel->setPosition(ts.width / 2, ts.height / 2);
    // A long title is shrunk to stay on its plate rather than spill over the ribbon.
    fitWidth(titleLabel, ts.width * 0.75f);
    plate->addChild(titleLabel, 10);
}

eng::Node* GamePropGive::buildOfferPanel(eng::Node* parent, const std::string& title,
                                         const std::string& message, const std::string& image,
                                         const std::string& buttonText, bool outlinedButtonText,
                                         std::function<void()> onPress, ZqGameButton** buttonOut) {
    eng::Node* panel = addOfferPanel(parent);
    const eng::Size ps = panel->getContentSize();
    addTitlePlate(panel, title);

    eng::Label* text =
        eng::Label::createWithSystemFont(message, "", 22, eng::Size::ZERO, eng::TextHAlignment::Center);
    // Four lines fill the box; a longer text is shrunk to it, since below the box lies the picture.
    fitBox(text, 330, 110);
    text->setTextColor(eng::Color4B(249, 255, 77, 255));
    text->setPosition(ps.width / 2, 2 * ps.height / 3);
    panel->addChild(text, 10);

    // Added without the z order 10 that the text and button get, so it stays behind them where
    // they overlap.
    if (eng::Sprite* picture = eng::Sprite::create(image)) {
        picture->setPosition(ps.width / 2, ps.height / 2 + 5);
        panel->addChild(picture);
    }

    eng::Label* label = eng::Label::createWithSystemFont(buttonText, "", 30);
    if (outlinedButtonText)
        label->enableOutline(eng::Color4B(15, 83, 148, 255), 8);
    // The button hangs mostly below its anchor point at y 68: one 80 tall spans 4 to 84. When it
    // cannot be made, the panel is still returned and buttonOut is left untouched.
    if (ZqGameButton* button = gamebuttons::withLabel(label, "btn_di.png", std::move(onPress))) {
        button->setAnchorPoint(eng::Vec2(0.5f, 0.8f));
        button->setPosition(ps.width / 2, ps.height / 5);
        panel->addChild(button, 10);
        if (buttonOut)
            *buttonOut = button;
    }
    return panel;
}
