#include "Game/RoundHooks.h"

#include <set>

#include "engine/base/Log.h"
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

eng::Node* createUILayer(FishGameScene*) { notWired("the HUD layer"); return nullptr; }
void setDibaoVisible(eng::Node*, bool) {}
void offerPassion(eng::Node*) { notWired("the passion offer"); }
void addPassionEffect(eng::Node*) {}
void addFrozenEffect(eng::Node*, float) {}

eng::Node* createPropManager() { notWired("the gift props"); return nullptr; }
void giveOneScreenGun(FishGameScene*, eng::Node*) { notWired("the free screen bomb"); }

void startDailyTask(FishGameScene*, float) { notWired("the daily tasks"); }
void taskCountdownStep(FishGameScene*, float) {}
void taskOnCatch(FishGameScene*, int) {}
void applyTaskGift(FishGameScene*) {}

void showLevelUp(FishGameLayer*, int level, int gold)
{
    eng::log("level up: level %d, %d coins", level, gold);
}
bool showLoginReward() { notWired("the login reward"); return false; }

void openGameExit(FishGameScene*)
{
    // Without the exit layer the back key leaves the game as the exit layer's quit would.
    notWired("the exit layer");
    eng::Director::getInstance()->end();
}
void offerScreenBomb(FishGameLayer*) { notWired("the purchase dialog"); }
void buyScreenBomb() {}
void offerEnergyGift(ConnonLayer*) { notWired("the purchase dialog"); }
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
