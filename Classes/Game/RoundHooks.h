#pragma once
// Every call the round makes into the HUD, gift props, daily tasks, level-up and login reward,
// settings and exit layers, the purchase dialog and the platform bridge, in one place. Until
// those layers are wired here the round plays without them: each hook does the least that keeps
// the game honest (no layer, no purchase) and says so once in the log.
#include <string>

namespace eng {
class Node;
}
class ConnonLayer;
class FishGameLayer;
class FishGameScene;

namespace roundhooks {

// --- HUD (FishUILayer) -------------------------------------------------------------------------
// (wired: the scene calls FishUILayer itself)

// --- gift props (GamePropManager) --------------------------------------------------------------
// (wired: the scene calls GamePropManager itself)

// --- daily tasks, level-up and login reward ----------------------------------------------------
// (wired: the scene and the play layer call them themselves)

// --- exit and purchase dialogs (GameExitLayer, FishPayLayer) -----------------------------------
void offerScreenBomb(FishGameLayer* layer);
void buyScreenBomb();
void offerEnergyGift(ConnonLayer* layer);
void buyEnergyGift();

// --- bridge (BridgeUtils) ---------------------------------------------------------------------
void hideBanner();
void showBanner();
std::string uniqueString();
std::string gameServerLabel();
void cacheAd();
void playAd(const std::string& placement);
void exitToLogin();

} // namespace roundhooks
