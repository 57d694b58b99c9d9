/*
 * Runs a cycle of paid offers and hands out one free screen bomb, each through a dialog that
 * reports back to this layer as its delegate. A one-shot timer leads to propGive, which opens the
 * offer that m_offerIndex selects; confirming it buys the goods, steps the index and sets the next
 * timer. The same index is read again on confirmation, so it must not move while an offer dialog
 * is up, or the goods bought would differ from those shown.
 */
#include "ui/GamePropManager.h"

#include <initializer_list>

#include "Game/EntityFactory.h"
#include "data/LocalText.h"
#include "engine/runtime/Director.h"
#include "ui/GamePropGive.h"
#include "ui/HudModal.h"
#include "ui/HudPurchase.h"
#include "ui/LayerOrder.h"
#include "ui/ProductCatalog.h"

namespace {
// The price of each offer is the catalogue's row of its goods type: the dialog shows what is charged.
struct Offer {
    const char* title;
    std::initializer_list<const char*> lines;
    const char* image;
    int goods;
};

// The rotation, in the order the offers come.
const Offer& offerAt(int64_t index) {
    // Static because the function returns a reference into the table, and each `lines` only refers
    // to an array that lives as long as its entry.
    static const Offer offers[4] = {
        {"GiftString", {"taskgift_head", "taskgift_middle", "taskgift_end"}, "bg_lipinzengsong.png", 10},
        {"ScreenString", {"screengun_head", "screengun_end"}, "bg_quanpinyupao.png", 12},
        {"PassionString", {"passion_head", "passion_end"}, "bg_quanpinyupao.png", 11},
        {"GiftString", {"superlight_head"}, "bg_miaosha.png", 13},
    };
    // The second modulo keeps a negative index in range: -1 gives -1, then 3, then 3, while 5
    // gives 1.
    return offers[((index % 4) + 4) % 4];
}
} // namespace

GamePropManager* GamePropManager::create() { return eng::createAutoreleased<GamePropManager>(); }

bool GamePropManager::init() {
    if (!eng::Layer::init())
        return false;
    scheduleOnce([this](float dt) { propGive(dt); }, 60.f, "propGive");
    return true;
}

void GamePropManager::propGive(float) {
    // Another offer on screen ends the cycle for this game screen: no later offer is scheduled.
    if (hudui::giftDialogOpen()) {
        hudui::forgetOffer(&m_offerIndex);
        return;
    }
    // The address of m_offerIndex is the key, not its value, so stepping the index leaves the key
    // as it is. A refused offer is asked for again with the index unmoved.
    if (!hudui::offerMayOpen(&m_offerIndex)) {
        scheduleOnce([this](float dt) { propGive(dt); }, hudui::kOfferRetrySeconds, "propGive");
        return;
    }
    const Offer& offer = offerAt(m_offerIndex);
    FishPayLayer* dialog =
        FishPayLayer::createLayer(localText(offer.title), hudui::lines(offer.lines), offer.image,
                                  localText("Confirm"), true, hudpay::catalogPrice(offer.goods));
    if (!dialog)
        return;
    dialog->setPayDelegate(this);
    hudui::showModal(dialog, layerorder::kGiftOfferTag);
}

void GamePropManager::confirmPayBtnClick(FishPayLayer*) {
    const Offer& offer = offerAt(m_offerIndex);
    const Product product = [&] {
        Product p;
        ProductCatalog::getInstance()->find(offer.goods, p);
        return p;
    }();
    hudpay::purchase(product.price, offer.goods, 0, product.productCode, localText(offer.title));
    m_offerIndex = (m_offerIndex + 1) % 4;
    scheduleOnce([this](float dt) { propGive(dt); }, 120.f, "propGive");
}

void GamePropManager::giveOneScreenGun() {
    // Its own key keeps this wait apart from the one in propGive; the retry calls this method
    // again until the bomb may open.
    if (!hudui::offerMayOpen(&m_freeBombKey)) {
        // A key short enough to be held in the string itself: this retry runs four times a second.
        scheduleOnce([this](float) { giveOneScreenGun(); }, hudui::kOfferRetrySeconds, "screenGunWait");
        return;
    }
    GamePropGive* dialog = GamePropGive::createLayer(localText("ScreenString"),
                                                     hudui::lines({"screengun_head", "screengun_end"}),
                                                     "bg_quanpinyupao.png", localText("Confirm"), true, 8);
    if (!dialog)
        return;
    dialog->m_delegate = this;
    hudui::showModal(dialog, layerorder::kGiftOfferTag);
}

void GamePropManager::confirmBtnClick(GamePropGive*) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // In a 960x640 window the arguments are 485, 645, 480 and 220.
    EntityFactory::getInstance()->createScreenBoom(win.width / 2 + 5, win.height + 5, win.width / 2,
                                                   win.height / 2 - 100);
}
