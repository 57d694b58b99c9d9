#pragma once
// The game's one door to the application's Java side: purchases, advertisements, device identity,
// leaving the game. The payment result may arrive on any thread; see onChargeSuccess.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/CommonMsgHandler.h"

namespace eng {
class Director;
}

class BridgeUtils : public MsgReceiver {
public:
    static BridgeUtils* getInstance();

    /// Starts a purchase: price in whole currency units, item 1..9 a coin pack (its coins are
    /// credited on success), 10 and above a gift the game scene grants. The order is recorded as
    /// issued first; an order that cannot be recorded (no id, a used one) is not sent.
    void MIMall(int price, int item, int coins, char* order, char* productCode, const char* description);
    /// A fresh order id for a purchase. Game thread.
    std::string newOrderId();

    /// The Java side's report of a paid purchase. Any thread. Only an order issued by MIMall and
    /// not reported before is honoured, with its own item and coins; the report must repeat them.
    /// Anything else (unknown, repeated, malformed) is logged and changes nothing. An honoured
    /// report queues one payment event (10011, the order id as data); the coins of a coin pack are
    /// credited and saved when that event is dispatched on the game thread, before any scene sees
    /// it, so the credit never races the game loop.
    void onChargeSuccess(const char* order, int coins, int item, int price);
    /// As the exported payment result does it: onChargeSuccess, with the charge request reported to
    /// analytics before the success when the report is honoured.
    void reportPaid(const char* order, int coins, int item, int price);

    /// Events the bridge posts to itself, so that calls from the Java side's threads act on the game
    /// thread; scenes ignore them (they act on 10011 only).
    static constexpr int kFocusEvent = 10020; ///< index 1: focus gained, 0: lost
    static constexpr int kQuitEvent = 10021;
    /// A payment report that came before the orders were read: checked on the game thread.
    static constexpr int kPayReportEvent = 10022;
    /// The window gained or lost focus: music and effects resume or pause at the next frame. Any thread.
    void onWindowFocusChanged(bool hasFocus);
    /// The Java side cancelled a required update: the main loop ends at the next frame. Any thread.
    void cancelUpdateVersion();

    /// Connects the bridge to the event queue and reads the orders of the writable folder. Game
    /// thread; idempotent. The title scene (the first screen) and every purchase call it, so the
    /// credit precedes the game scene's refresh.
    void attach();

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
    /// Reads the orders of the writable folder (game thread) and queues the credit of any paid
    /// order that an earlier run did not finish.
    void openOrders();
    void handleReport(const char* order, int coins, int item, int price, bool reportRequest);
    /// Credits a pending order's coin pack and closes the order, marking the event as credited.
    void creditPaid(BaseHttpObject& event);
    /// A credited order whose save failed is closed only once a later save lands (checked each frame).
    void closeWhenSaved(const std::string& id);
    void closeSavedCredits();

    /// How many times in a row this refusal has come (1 for a new one). Any thread.
    int64_t refusalCount(const std::string& shownOrder, int verdict);

    bool m_attached = false;
    std::vector<std::string> m_unclosed;
    eng::Director* m_closeHookDirector = nullptr;
    // What a focus loss paused, so that regaining focus brings back only that and never music the
    // player switched off.
    bool m_soundHeld = false;
    bool m_musicWasPlaying = false;
    std::mutex m_refusalMutex;
    std::string m_lastRefused;
    int m_lastRefusedVerdict = -1;
    int64_t m_refusedInARow = 0;
};
