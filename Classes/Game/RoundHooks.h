#pragma once
// The calls the round makes into the offer and purchase dialogs and the platform bridge, in one
// place, so the play layer and the cannon name what they want (offer a bomb, buy the energy gift,
// leave to the title) and not which layer or bridge call does it. The HUD, gift props, tasks and
// rewards the scene calls itself.
#include <string>

namespace eng {
class Node;
}
class ConnonLayer;
class FishGameLayer;
class FishGameScene;

namespace roundhooks {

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
