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

// The daily tasks, the level-up and the login reward are called by the scene and the play layer.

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

void hideBanner() {}
void showBanner() {}
std::string uniqueString() { return "desktop"; }
std::string gameServerLabel() { return "reefshot"; }
void cacheAd() {}
void playAd(const std::string&) {}
void exitToLogin() { eng::Director::getInstance()->end(); }

} // namespace roundhooks
