#include "Game/RoundHooks.h"

#include <cstdio>
#include <set>

#include "Game/AutoPlayer.h"
#include "Game/FishGameLayer.h"
#include "Game/FishGameScene.h"
#include "Game/RoundText.h"
#include "player/PlayerInfoManager.h"
#include "ui/CommonDialog.h"
#include "ui/FishLoginScene.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/runtime/ActionComposite.h"
#include "engine/runtime/ActionInstant.h"
#include "engine/runtime/ActionInterval.h"
#include "engine/runtime/Director.h"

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

void offerScreenBomb(FishGameLayer*) { notWired("the purchase dialog"); }
void buyScreenBomb() {}
void offerEnergyGift(ConnonLayer*)
{
    // The autoplay player stands in for the desktop's test store: the gift is granted at once.
    if (AutoPlayer::enabled()) {
        if (auto* scene = dynamic_cast<FishGameScene*>(eng::Director::getInstance()->getRunningScene())) {
            eng::log("autoplay: energy gift granted without a store");
            scene->applyPurchase(13);
        }
        return;
    }
    notWired("the purchase dialog");
}
void buyEnergyGift() {}

int connectPurchaseEvents(FishGameScene*) { return 0; }
void disconnectPurchaseEvents(int) {}
bool purchaseGoods(BaseHttpObject*, int&) { return false; }
void hideBanner() {}
void showBanner() {}
std::string uniqueString() { return "desktop"; }
std::string gameServerLabel() { return "reefshot"; }
void cacheAd() {}
void playAd(const std::string&) {}
void exitToLogin() { eng::Director::getInstance()->end(); }

} // namespace roundhooks
