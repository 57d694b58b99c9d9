#pragma once
// The game's one door to the application's Java side: purchases, advertisements, device identity,
// leaving the game. The payment result may arrive on any thread; see onChargeSuccess.
#include <cstdint>
#include <string>

#include "platform/CommonMsgHandler.h"

class BridgeUtils : public MsgReceiver {
public:
    static BridgeUtils* getInstance();

    /// Starts a purchase: price in whole currency units, item 1..9 a coin pack (its coins are
    /// credited on success), 10 and above a gift the game scene grants.
    void MIMall(int price, int item, int coins, char* order, char* productCode, const char* description);

    /// The Java side's report of a paid purchase. Any thread. Reports the charge to analytics and
    /// queues one payment event (10011); the coins of a coin pack are credited and saved when that
    /// event is dispatched on the game thread, before any scene sees it, so the credit never races
    /// the game loop and each report is applied exactly once.
    void onChargeSuccess(const char* order, int coins, int item, int price);
    /// As the exported payment result does it: the charge request report, then onChargeSuccess.
    void reportPaid(const char* order, int coins, int item, int price);

    /// Events the bridge posts to itself, so that calls from the Java side's threads act on the game
    /// thread; scenes ignore them (they act on 10011 only).
    static constexpr int kFocusEvent = 10020; ///< index 1: focus gained, 0: lost
    static constexpr int kQuitEvent = 10021;
    /// The window gained or lost focus: music and effects resume or pause at the next frame. Any thread.
    void onWindowFocusChanged(bool hasFocus);
    /// The Java side cancelled a required update: the main loop ends at the next frame. Any thread.
    void cancelUpdateVersion();

    /// Connects the bridge to the event queue. Game thread; idempotent. The title scene (the first
    /// screen) and every purchase call it, so the credit precedes the game scene's refresh.
    void attach();
    bool isAttached() const { return m_attached; }

    std::string getUniqueString();
    /// Drops unused sprite frames, saves a loaded player record, ends the main loop and tells the Java
    /// side to finish the activity; the desktop program then ends with exit code 0.
    void exitToLogin();
    void CacheAd();
    void PlayAd(const std::string& name);
    void ShowBannerView();
    void HideBannerView();

private:
    BridgeUtils() = default;
    void didGetHttpData(BaseHttpObject* event);

    bool m_attached = false;
    // What a focus loss paused, so that regaining focus brings back only that and never music the
    // player switched off.
    bool m_soundHeld = false;
    bool m_musicWasPlaying = false;
};
