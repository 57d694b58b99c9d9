#pragma once
// The one way the HUD, the gift props and the settings and exit layers send a purchase. Until the
// payment bridge is in, purchase() stands in for it: it logs the request and, like the desktop
// store will, grants it at once: coin packs credited and saved, and the success event queued for
// the game scene, which applies the gifts.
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

/// Every request sent in this process, oldest first.
std::vector<Request>& sentRequests();
/// On by default; tests turn it off to see requests without their outcome.
void setGrantAtOnce(bool on);

} // namespace hudpay
