#pragma once
// The one way the HUD, the gift props and the settings and exit layers send a purchase: through the
// payment bridge, which reports a paid purchase back through the event queue (coin packs credited
// by the bridge, gifts applied by the game scene).
#include <string>
#include <vector>

namespace hudpay {

struct Request {
    int price = 0; ///< yuan
    int type = 0;  ///< product type: 1..9 coin packs, 10..14 gifts
    int coins = 0;
    std::string order;
    std::string code;
    std::string name;
};

/// "mall_order" and the game clock in milliseconds.
std::string newOrderId();
/// The payment service's code of gift types 10 to 14 (an application setting); empty for others.
std::string productCode(int type);
/// Sends one purchase request with a fresh order id; returns that id.
std::string purchase(int price, int type, int coins, const std::string& code, const std::string& name);

/// Sends the catalogue's coin pack (type 1: the BUY COINS button and the settings' recharge).
std::string purchaseCoinPack();
/// Sends the catalogue's row of `type` as it stands; empty (nothing sent, logged) for a type not sold.
std::string purchaseProduct(int type);
/// What the catalogue charges for `type`, the figure every dialog shows; 0 for a type not sold.
int catalogPrice(int type);

/// Every request sent in this process, oldest first.
std::vector<Request>& sentRequests();
/// For tests on the desktop: the test store approves every purchase at once (on) or declines it.
void setGrantAtOnce(bool on);

} // namespace hudpay
