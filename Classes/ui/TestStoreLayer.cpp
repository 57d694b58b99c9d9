/*
 * Settles each test purchase by the current mode: at once for Approve and Decline, through a
 * dialog for Ask. handle() is the way in; an approval ends in reportPaid(), which passes the
 * purchase to the bridge, and a refusal ends in closing the pending order. The mode lives in
 * file-level variables and is worked out from the launch defaults on first use, so
 * setLaunchDefaults() has to come before that or be followed by resetMode(). In the dialog,
 * m_answered keeps onExit() from declining what a button has already answered.
 */
#include "ui/TestStoreLayer.h"

#include "platform/SessionNotes.h"
#include "ui/LayerOrder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/NinePatchSprite.h"
#include "engine/runtime/Director.h"
#include "platform/BridgeUtils.h"
#include "platform/PendingOrders.h"
#include "ui/CommonScene.h"
#include "ui/FishPayLayer.h"
#include "ui/GameButtons.h"
#include "ui/HudModal.h"
#include "ui/PurchaseNotice.h"

namespace {
// While this is false, g_mode is stale and the next mode() works it out again from the three
// launch values below.
bool g_modeSet = false;
TestStoreMode g_mode = TestStoreMode::Ask;
std::string g_launchVariable;
bool g_launchHeadless = false;
bool g_launchAutoplay = false;

void reportPaid(const TestPurchase& p) {
    BridgeUtils::getInstance()->reportPaid(p.order.c_str(), p.coins, p.item, p.price);
}

eng::Label* storeText(const std::string& s, float size, const eng::Color3B& color) {
    eng::Label* l = eng::Label::createWithSystemFont(s, "", size);
    l->setColor(color);
    // Product names and order ids come from data: a long one shrinks to the panel, never past it.
    const float room = 580.f, wide = l->getContentSize().width;
    if (wide > room)
        l->setScale(room / wide);
    return l;
}
} // namespace

TestStoreMode TestStoreLayer::parseMode(const char* variable, bool headless, bool autoplay) {
    // A recognised word beats both flags, while null, an empty string or an unknown word falls
    // through to them. Autoplay is tested before headless, so a run that is both approves.
    if (variable && *variable) {
        if (!std::strcmp(variable, "ask"))
            return TestStoreMode::Ask;
        if (!std::strcmp(variable, "approve"))
            return TestStoreMode::Approve;
        if (!std::strcmp(variable, "decline"))
            return TestStoreMode::Decline;
        eng::logWarning("bridge", "test store: %s=\"%s\" is not ask, approve or decline; using the default",
                        kModeVariable, variable);
    }
    if (autoplay)
        return TestStoreMode::Approve;
    return headless ? TestStoreMode::Decline : TestStoreMode::Ask;
}

TestStoreMode TestStoreLayer::mode() {
    // The result is cached, so a misspelt variable is warned about once and not at every purchase.
    if (!g_modeSet) {
        g_mode = parseMode(g_launchVariable.c_str(), g_launchHeadless, g_launchAutoplay);
        g_modeSet = true;
    }
    return g_mode;
}

void TestStoreLayer::setLaunchDefaults(const std::string& variable, bool headless, bool autoplay) {
    // Only stores the values: a mode already worked out or set by setMode() stays in force until
    // resetMode().
    g_launchVariable = variable;
    g_launchHeadless = headless;
    g_launchAutoplay = autoplay;
}

void TestStoreLayer::setMode(TestStoreMode mode) {
    g_mode = mode;
    g_modeSet = true;
}

// This also drops a mode given to setMode(), because both ways of setting it share the flag.
void TestStoreLayer::resetMode() { g_modeSet = false; }

namespace {
// A declined purchase: the order is closed as declined and the player is told.
void declined(const TestPurchase& purchase) {
    eng::logInfo("bridge", "test store: %s declined", purchase.order.c_str());
    sessionnotes::note(sessionnotes::Kind::Store, "decline " + purchase.order);
    PendingOrders::getInstance()->decline(purchase.order);
    PurchaseNotice::show(PurchaseNotice::declinedText());
}
} // namespace

void TestStoreLayer::handle(const TestPurchase& purchase) {
    switch (mode()) {
    case TestStoreMode::Approve:
        eng::logInfo("bridge", "test store: %s approved (no money is charged)", purchase.order.c_str());
        sessionnotes::note(sessionnotes::Kind::Store, "approve " + purchase.order);
        reportPaid(purchase);
        return;
    case TestStoreMode::Decline:
        declined(purchase);
        return;
    case TestStoreMode::Ask:
        break;
    }
    // On the layer stack like every modal layer, so the back key declines it.
    CommonScene* scene = hudui::runningScene();
    TestStoreLayer* layer = scene ? create(purchase) : nullptr;
    // With nowhere to ask, the order is closed here so that it does not stay pending. No notice is
    // shown on this path.
    if (!layer) {
        eng::logWarning("bridge", "test store: no scene to ask on; %s declined", purchase.order.c_str());
        PendingOrders::getInstance()->decline(purchase.order);
        return;
    }
    hudui::showModalOn(scene, layer, layerorder::kTestStoreZ, kTag);
}

namespace {
// The width of 620 leaves 20 on each side of the 580 that storeText() allows a line.
const eng::Size kStorePanelSize(620, 380);
// Twice kHeadDrop, which centres the heading in the band: the band spans y 316 to 380 and the
// heading sits at 348.
constexpr float kBandHeight = 64.f;
// Each text line's centre, below the panel's top edge.
constexpr float kHeadDrop = 32.f;
constexpr float kNoticeDrop = 96.f;
constexpr float kNameDrop = 150.f;
constexpr float kStorePriceDrop = 192.f;
constexpr float kOrderDrop = 226.f;
const eng::Size kChoiceSize(200, 64);
constexpr float kChoiceShift = 20.f; // each button a little in from its quarter, towards the middle
constexpr float kChoicesY = 70.f;
} // namespace

TestStoreLayer* TestStoreLayer::create(const TestPurchase& purchase) {
    return eng::createAutoreleased<TestStoreLayer>(purchase);
}

bool TestStoreLayer::init(const TestPurchase& purchase) {
    // Stored before init() runs, because buildTexts() reads the purchase while the dialog is being
    // built.
    m_purchase = purchase;
    return init();
}

bool TestStoreLayer::init() {
    if (!CommonLayer::init())
        return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    hudui::addDimmer(this);

    // Plain colour blocks rather than game art: it must never pass for the real payment screen.
    const float pw = kStorePanelSize.width, ph = kStorePanelSize.height;
    eng::ColorLayer* panel = eng::ColorLayer::create(eng::Color4B(238, 238, 232, 255), pw, ph);
    // The position is that of the panel's lower-left corner, hence half its size is taken off the
    // window's centre.
    panel->setPosition(win.width / 2 - pw / 2, win.height / 2 - ph / 2);
    addChild(panel);
    eng::ColorLayer* band = eng::ColorLayer::create(eng::Color4B(196, 40, 40, 255), pw, kBandHeight);
    band->setPosition(0, ph - kBandHeight);
    panel->addChild(band);
    buildTexts(panel);
    buildChoices(panel);
    return true;
}

void TestStoreLayer::buildTexts(eng::Node* panel) {
    const float pw = kStorePanelSize.width, ph = kStorePanelSize.height;
    eng::Label* head = storeText("TEST STORE", 34, eng::Color3B(255, 255, 255));
    head->setPosition(pw / 2, ph - kHeadDrop);
    panel->addChild(head);
    eng::Label* notice = storeText("Test purchase \u2014 no money is charged", 26, eng::Color3B(160, 20, 20));
    notice->setPosition(pw / 2, ph - kNoticeDrop);
    panel->addChild(notice);

    // One buffer serves three lines in turn. snprintf cuts each at 255 bytes, and storeText() then
    // shrinks what is still too wide.
    char line[256];
    std::snprintf(line, sizeof line, "%s",
                  m_purchase.name.empty() ? "(unnamed product)" : m_purchase.name.c_str());
    eng::Label* name = storeText(line, 30, eng::Color3B(30, 30, 30));
    name->setPosition(pw / 2, ph - kNameDrop);
    panel->addChild(name);
    // The price in the offer's own words ("Price: ¥6"); the notice above says nothing is charged.
    const std::string priceTag = FishPayLayer::priceText(m_purchase.price);
    // A purchase without coins shows its type instead, so a screen bomb reads "product type 12".
    if (m_purchase.coins > 0)
        std::snprintf(line, sizeof line, "%s   |   %d coins", priceTag.c_str(), m_purchase.coins);
    else
        std::snprintf(line, sizeof line, "%s   |   product type %d", priceTag.c_str(), m_purchase.item);
    eng::Label* price = storeText(line, 22, eng::Color3B(60, 60, 60));
    price->setName("price line");
    price->setPosition(pw / 2, ph - kStorePriceDrop);
    panel->addChild(price);
    std::snprintf(line, sizeof line, "order %s   code \"%s\"", m_purchase.order.c_str(),
                  m_purchase.productCode.c_str());
    eng::Label* order = storeText(line, 18, eng::Color3B(110, 110, 110));
    order->setPosition(pw / 2, ph - kOrderDrop);
    panel->addChild(order);
}

void TestStoreLayer::buildChoices(eng::Node* panel) {
    const float pw = kStorePanelSize.width;
    // With a panel 620 wide the x values come to 175 and 445, each 135 from the middle.
    struct Choice {
        const char* label;
        const char* image; // green for the one that reports a payment
        float x;
        void (TestStoreLayer::*handler)();
    } choices[] = {
        {"Approve", "btn_di.png", pw / 4 + kChoiceShift, &TestStoreLayer::ApproveCallBack},
        {"Decline", "anniu_normal.png", 3 * pw / 4 - kChoiceShift, &TestStoreLayer::DeclineCallBack},
    };
    for (const Choice& c : choices) {
        eng::Label* label = storeText(c.label, 28, eng::Color3B(255, 255, 255));
        label->enableOutline(eng::Color4B(20, 40, 60, 255), 3);
        // Copied so that the button's callback holds the pointer by value; the choices array is
        // gone by the time a button is pressed.
        auto handler = c.handler;
        ZqGameButton* button =
            gamebuttons::withLabel(label, c.image, [this, handler]() { (this->*handler)(); });
        // A button that could not be made is left out and the other is still built.
        if (!button)
            continue;
        button->setPreferredSize(kChoiceSize);
        button->setPosition(c.x, kChoicesY);
        panel->addChild(button, 1);
    }
}

void TestStoreLayer::ApproveCallBack() {
    // Set before close(), since leaving the scene runs onExit(), which would otherwise decline the
    // order just approved.
    m_answered = true;
    eng::logInfo("bridge", "test store: %s approved (no money is charged)", m_purchase.order.c_str());
    sessionnotes::note(sessionnotes::Kind::Store, "approve " + m_purchase.order);
    // close() may release the layer and m_purchase with it, so the report works from a copy and
    // nothing after close() touches a member.
    const TestPurchase purchase = m_purchase;
    close();
    reportPaid(purchase);
}

void TestStoreLayer::DeclineCallBack() {
    m_answered = true;
    // As in ApproveCallBack(), the copy outlives the layer; declined() is a free function and
    // needs nothing else from it.
    const TestPurchase purchase = m_purchase;
    close();
    declined(purchase);
}

void TestStoreLayer::onExit() {
    // Reached unanswered when the layer goes without a button press. The flag is set first, so a
    // further onExit() cannot decline the same order again.
    if (!m_answered) {
        m_answered = true;
        declined(m_purchase);
    }
    CommonLayer::onExit();
}
