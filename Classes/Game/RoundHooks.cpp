#include "Game/RoundHooks.h"

#include <cstdio>
#include <set>

#include "Game/AutoPlayer.h"
#include "Game/FishGameLayer.h"
#include "Game/ConnonLayer.h"
#include "Game/FishGameScene.h"
#include "Game/RoundText.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/runtime/ActionComposite.h"
#include "engine/runtime/ActionInstant.h"
#include "engine/runtime/ActionInterval.h"
#include "engine/runtime/Director.h"
#include "platform/BridgeUtils.h"
#include "ui/FishPayLayer.h"
#include "ui/ProductCatalog.h"

namespace {
// One log line per hook that still has nothing behind it.
void notWired(const char* what)
{
    static std::set<std::string> told;
    if (told.insert(what).second)
        eng::log("round: %s is not available yet; playing on without it", what);
}
} // namespace

namespace roundhooks {

// The HUD, the gift props and the exit layer are called by the scene itself.

void startDailyTask(FishGameScene*, float) { notWired("the daily tasks"); }
void taskCountdownStep(FishGameScene*, float) {}
void taskOnCatch(FishGameScene*, int) {}
void applyTaskGift(FishGameScene*) {}

void showLevelUp(FishGameLayer* layer, int level, int gold)
{
    // A plain banner stands in for the level-up layer until it is wired here.
    eng::log("level up: level %d, %d coins (frame %u)", level, gold, eng::Director::getInstance()->getTotalFrames());
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    char text[64];
    std::snprintf(text, sizeof text, "LEVEL %d   +%d", level, gold);
    eng::Label* label = eng::Label::createWithSystemFont(text, "", 64);
    if (!layer || !label)
        return;
    label->setColor(eng::Color3B(255, 222, 80));
    label->enableOutline(eng::Color4B(110, 40, 0, 255), 4);
    label->setPosition(win.width / 2, win.height * 0.8f);
    label->setScale(0.2f);
    layer->addChild(label, 150);
    label->runAction(eng::Sequence::create(eng::ScaleTo::create(0.25f, 1.1f), eng::ScaleTo::create(0.1f, 1.f),
                                           eng::DelayTime::create(2.5f), eng::FadeOut::create(0.5f),
                                           eng::RemoveSelf::create()));
}
bool showLoginReward() { notWired("the login reward"); return false; }

namespace {
// Opens a purchase dialog on the running scene the way every seller does: the scene keeps it on
// its layer stack, the seller hears the confirmation.
FishPayLayer* showPayDialog(FishPayLayerDelegate* seller, const std::string& title, const std::string& message,
                            const std::string& image, int price, int tag)
{
    auto* scene = dynamic_cast<CommonScene*>(eng::Director::getInstance()->getRunningScene());
    FishPayLayer* dialog = scene ? FishPayLayer::createLayer(title, message, image, localText("Confirm"), true, price)
                                 : nullptr;
    if (!dialog)
        return nullptr;
    dialog->delegate = scene;
    dialog->setPayDelegate(seller);
    if (tag >= 0)
        dialog->setTag(tag);
    scene->pushLayerToStack(0, dialog);
    scene->addChild(dialog, 10);
    return dialog;
}
} // namespace

void offerScreenBomb(FishGameLayer* layer)
{
    // The robot player cannot answer a dialog, and would be asked again on every firing tick.
    if (AutoPlayer::enabled())
        return;
    const std::string message = localText("screengun_head") + "\n" + localText("screengun_end");
    showPayDialog(layer, localText("ScreenString"), message, "bg_quanpinyupao.png", 8, 8);
}
void buyScreenBomb() { ProductCatalog::getInstance()->buy(ProductCatalog::ScreenBomb); }
void offerEnergyGift(ConnonLayer* layer)
{
    // The robot player buys at once; the desktop's test store approves its purchases.
    if (AutoPlayer::enabled()) {
        buyEnergyGift();
        return;
    }
    showPayDialog(layer, localText("GiftString"), localText("SuperLightContent"), "bg_miaosha.png", 2, -1);
}
void buyEnergyGift() { ProductCatalog::getInstance()->buy(ProductCatalog::EnergyGift); }

void hideBanner() { BridgeUtils::getInstance()->HideBannerView(); }
void showBanner() { BridgeUtils::getInstance()->ShowBannerView(); }
std::string uniqueString() { return BridgeUtils::getInstance()->getUniqueString(); }
std::string gameServerLabel() { return "reefshot"; }
void cacheAd()
{
    // The title scene is the first screen: from here on the bridge credits coin packs every frame.
    BridgeUtils::getInstance()->attach();
    BridgeUtils::getInstance()->CacheAd();
}
void playAd(const std::string& placement) { BridgeUtils::getInstance()->PlayAd(placement); }
void exitToLogin() { BridgeUtils::getInstance()->exitToLogin(); }

} // namespace roundhooks
