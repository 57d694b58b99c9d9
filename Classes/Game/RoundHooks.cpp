#include "Game/RoundHooks.h"

#include <cstdio>

#include "Game/AutoPlayer.h"
#include "Game/ConnonLayer.h"
#include "Game/FishGameLayer.h"
#include "Game/FishGameScene.h"
#include "data/LocalText.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/runtime/ActionComposite.h"
#include "engine/runtime/ActionInstant.h"
#include "engine/runtime/ActionInterval.h"
#include "engine/runtime/Director.h"
#include "platform/BridgeUtils.h"
#include "ui/FishPayLayer.h"
#include "ui/HudModal.h"
#include "ui/LayerOrder.h"
#include "ui/ProductCatalog.h"

namespace roundhooks {

// The HUD, the gift props and the exit layer are called by the scene itself, and so are the daily
// tasks, the level-up and the login reward.

namespace {
int catalogPrice(int type) {
    Product product;
    return ProductCatalog::getInstance()->find(type, product) ? product.price : 0;
}

// Opens a purchase dialog on the running scene the way every seller does: the scene keeps it on
// its layer stack, the seller hears the confirmation.
FishPayLayer* showPayDialog(FishPayLayerDelegate* seller, const std::string& title,
                            const std::string& message, const std::string& image, int price, int tag) {
    CommonScene* scene = hudui::runningScene();
    FishPayLayer* dialog =
        scene ? FishPayLayer::createLayer(title, message, image, localText("Confirm"), true, price) : nullptr;
    if (!dialog)
        return nullptr;
    dialog->setPayDelegate(seller);
    hudui::showModalOn(scene, dialog, layerorder::kDialogZ, tag);
    return dialog;
}
} // namespace

void offerScreenBomb(FishGameLayer* layer) {
    // The robot player cannot answer a dialog, and would be asked again on every firing tick.
    if (AutoPlayer::enabled())
        return;
    const std::string message = localText("screengun_head") + "\n" + localText("screengun_end");
    showPayDialog(layer, localText("ScreenString"), message, "bg_quanpinyupao.png",
                  catalogPrice(ProductCatalog::ScreenBomb), layerorder::kScreenBombOfferTag);
}
void buyScreenBomb() { ProductCatalog::getInstance()->buy(ProductCatalog::ScreenBomb); }
void offerEnergyGift(ConnonLayer* layer) {
    // The robot player buys at once; the desktop's test store approves its purchases.
    if (AutoPlayer::enabled()) {
        buyEnergyGift();
        return;
    }
    showPayDialog(layer, localText("GiftString"), localText("SuperLightContent"), "bg_miaosha.png",
                  catalogPrice(ProductCatalog::EnergyGift), layerorder::kNoTag);
}
void buyEnergyGift() { ProductCatalog::getInstance()->buy(ProductCatalog::EnergyGift); }

void hideBanner() { BridgeUtils::getInstance()->HideBannerView(); }
void showBanner() { BridgeUtils::getInstance()->ShowBannerView(); }
std::string uniqueString() { return BridgeUtils::getInstance()->getUniqueString(); }
std::string gameServerLabel() { return "reefshot"; }
void cacheAd() {
    // The title scene is the first screen: from here on the bridge credits coin packs every frame.
    BridgeUtils::getInstance()->attach();
    BridgeUtils::getInstance()->CacheAd();
}
void playAd(const std::string& placement) { BridgeUtils::getInstance()->PlayAd(placement); }
void exitToLogin() { BridgeUtils::getInstance()->exitToLogin(); }

} // namespace roundhooks
