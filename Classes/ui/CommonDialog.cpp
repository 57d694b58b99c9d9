/*
 * Builds a message box on a dimmed screen and turns a button press into a delegate call followed
 * by removal. The texts and the delegate are stored first, then the plain init builds the panel,
 * and the two build helpers read the stored texts while placing their nodes from the panel's
 * content size. A button's index in the text list reaches the delegate unchanged.
 */
#include "ui/CommonDialog.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/NinePatchSprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "ui/GameButtons.h"
#include "ui/HudModal.h"

#include <algorithm>

namespace {
const eng::Size kPanelSize(540, 325);
constexpr float kCloseInset = 15.f;
constexpr float kTextFontSize = 30.f;
constexpr float kTextMargin = 30.f;   // the texts wrap this much narrower than the panel
constexpr float kTitleDrop = 50.f;    // the title's foot, below the panel's top edge
constexpr float kMessageDrop = 114.f; // the message's top, below the panel's top edge
constexpr float kButtonFontSize = 20.f;
constexpr float kButtonTextScale = 1.3f;
constexpr float kButtonPadding = 40.f; // a button is at least this much wider than its text
constexpr float kButtonsY = 35.f;
} // namespace

CommonDialog* CommonDialog::create(const std::string& title, const std::string& message,
                                   const std::vector<std::string>& buttons, CommonDialogDelegate* delegate) {
    return eng::createAutoreleased<CommonDialog>(title, message, buttons, delegate);
}

bool CommonDialog::init(const std::string& title, const std::string& message,
                        const std::vector<std::string>& buttons, CommonDialogDelegate* delegate) {
    m_title = title;
    m_message = message;
    m_buttonTexts = buttons;
    m_dialogDelegate = delegate;
    // Must come after the assignments: the layout reads the members, not the arguments.
    return init();
}

// Drops only the listener this class added; the base destructor handles the one from
// CommonLayer::init.
CommonDialog::~CommonDialog() {
    if (m_dialogListener)
        getEventDispatcher()->removeEventListener(m_dialogListener);
}

// Gives a button's left edge. For pw 540, bw 150, n 2 the edges are (540 - 150 - 190) / 2 = 100
// and 100 + 190 = 290, leaving 100 free on both sides. A row wider than the panel starts at a
// negative x and sticks out equally at both ends.
float CommonDialog::buttonX(float pw, float bw, int n, int i) {
    return (pw - bw - static_cast<float>(n - 1) * (bw + 40.f)) / 2.f + static_cast<float>(i) * (bw + 40.f);
}

bool CommonDialog::init() {
    if (!CommonLayer::init())
        return false;
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    m_dialogListener = listener;

    const eng::Size win = eng::Director::getInstance()->getWinSize();
    hudui::addDimmer(this);

    eng::NinePatchSprite* panelBg = eng::NinePatchSprite::create("bg_dikuang.png");
    // Without the panel art init still succeeds, but only the dimmer is shown and m_closeButton
    // stays null.
    if (!panelBg)
        return true;
    const eng::Size img = panelBg->getOriginalSize();
    // Only the one-unit centre of the image stretches, so the border keeps its shape at the
    // panel's size.
    panelBg->setCapInsets(eng::Rect(img.width / 2, img.height / 2, 1, 1));
    ZqGameButton* panel = ZqGameButton::create(panelBg);
    panel->setPreferredSize(kPanelSize);
    // The panel is itself a button, so the press zoom is turned off to keep the whole box from
    // scaling under a finger.
    panel->setZoomOnTouchDown(false);
    panel->setPosition(win.width / 2, win.height / 2);
    addChild(panel);
    const eng::Size ps = panel->getContentSize();

    // This path goes straight to close(), so the delegate hears nothing. Order 10 keeps the button
    // above the texts and buttons added later.
    if ((m_closeButton = gamebuttons::fromFile("guanbi_01.png", [this]() { Close_CallBack(); }))) {
        m_closeButton->setPosition(ps.width - kCloseInset, ps.height - kCloseInset);
        panel->addChild(m_closeButton, 10);
    }
    buildTexts(panel);
    buildButtons(panel);
    return true;
}

void CommonDialog::buildTexts(eng::Node* panel) {
    const eng::Size ps = panel->getContentSize();
    eng::Node* title = nullptr;
    if (m_title.empty()) {
        title = eng::Sprite::create("lab_tishi.png");
    } else {
        eng::Label* l = eng::Label::createWithSystemFont(m_title, "", kTextFontSize);
        l->setDimensions(ps.width - kTextMargin, 0);
        l->setAlignment(eng::TextHAlignment::Center, eng::TextVAlignment::Top);
        l->setColor(eng::Color3B(251, 148, 30));
        title = l;
    }
    // A missing title image leaves the box untitled, and the message is still built.
    if (title) {
        title->setAnchorPoint(eng::Vec2(0.5f, 0));
        title->setPosition(ps.width / 2, ps.height - kTitleDrop);
        panel->addChild(title);
    }

    eng::Label* message = eng::Label::createWithSystemFont(m_message, "", kTextFontSize);
    message->setDimensions(ps.width - kTextMargin, 0);
    message->setAlignment(eng::TextHAlignment::Center, eng::TextVAlignment::Top);
    // Anchored by its top while the title is anchored by its foot: on a panel 325 high the title
    // grows up from 275 and the message down from 211, so a longer message extends towards the
    // buttons, not the title.
    message->setAnchorPoint(eng::Vec2(0.5f, 1));
    message->setPosition(ps.width / 2, ps.height - kMessageDrop);
    panel->addChild(message);
}

// Works in two passes, because the common width is known only after every label has been measured.
void CommonDialog::buildButtons(eng::Node* panel) {
    // All buttons as wide as the widest, in one row along the bottom.
    const int n = static_cast<int>(m_buttonTexts.size());
    std::vector<ZqGameButton*> buttons;
    float bw = 0.f;
    for (int i = 0; i < n; ++i) {
        eng::Label* label = eng::Label::createWithSystemFont(m_buttonTexts[i], "", kButtonFontSize);
        // Drawn a size up with a rim: beside the 30-point question a plain 20-point "OK" looked lost.
        label->enableOutline(eng::Color4B(10, 40, 90, 255), 2);
        label->setScale(kButtonTextScale);
        // The callback keeps the index from the text list, so when a button cannot be made and is
        // skipped, the others still report their own text's index.
        ZqGameButton* b = gamebuttons::withLabel(label, "anniu_normal.png", [this, i]() { buttonClick(i); });
        if (!b)
            continue;
        const eng::Size image = b->getPreferredSize();
        // With an image 130 wide, a scaled text 100 wide asks for 140, while one 60 wide falls
        // back to the image's 130.
        const float w = std::max(label->getBoundingBox().size.width + kButtonPadding, image.width);
        bw = std::max(bw, w);
        b->setTag(i);
        buttons.push_back(b);
    }
    const float pw = panel->getContentSize().width;
    for (size_t i = 0; i < buttons.size(); ++i) {
        ZqGameButton* b = buttons[i];
        b->setPreferredSize(eng::Size(bw, b->getPreferredSize().height));
        // buttonX returns a left edge, so the button is anchored at its lower left corner.
        b->setAnchorPoint(eng::Vec2(0, 0));
        b->setPosition(buttonX(pw, bw, n, static_cast<int>(i)), kButtonsY);
        panel->addChild(b);
    }
}

void CommonDialog::close() { removeFromParentAndCleanup(true); }

std::string CommonDialog::getBtnText(int i) {
    // An index outside the list, such as -1, gives an empty string.
    return i >= 0 && i < static_cast<int>(m_buttonTexts.size()) ? m_buttonTexts[i] : std::string();
}

void CommonDialog::setCloseBtnVisible(bool visible) {
    if (m_closeButton)
        m_closeButton->setVisible(visible);
}

void CommonDialog::buttonClick(int tag) {
    // The delegate is called before the box is removed, so it can still use the dialog it
    // receives, for instance to read getBtnText. It may be null, and it is not owned, so it must
    // outlive the box.
    if (m_dialogDelegate)
        m_dialogDelegate->clickedButtonAtIndex(this, tag);
    close();
}

void CommonDialog::Close_CallBack() { close(); }
