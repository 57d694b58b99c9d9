#include "ui/HudPurchase.h"

#include <cinttypes>
#include <cstdio>

#include "engine/base/Log.h"
#include "platform/CommonMsgHandler.h"
#include "player/CommonGlobal.h"
#include "player/PlayerInfoManager.h"

namespace hudpay {
namespace {
bool g_grantAtOnce = true;
}

std::string newOrderId()
{
    char order[32] = {0};
    std::snprintf(order, sizeof order, "mall_order%" PRId64, CommonGlobal::getInstance()->getServerTime());
    return order;
}

std::string productCode(int type)
{
    switch (type) {
    case 10: return "30821010";
    case 11: return "30821011";
    case 12: return "30821012";
    case 13: return "30821013";
    case 14: return "30821014";
    default: return "";
    }
}

std::vector<Request>& sentRequests()
{
    static std::vector<Request> requests;
    return requests;
}

void setGrantAtOnce(bool on) { g_grantAtOnce = on; }

std::string purchase(int price, int type, int coins, const std::string& code, const std::string& name)
{
    Request r{price, type, coins, newOrderId(), code, name};
    eng::log("purchase: %s price %d type %d coins %d code '%s' name '%s'", r.order.c_str(), price, type, coins,
             code.c_str(), name.c_str());
    sentRequests().push_back(r);
    if (!g_grantAtOnce)
        return r.order;
    // What a successful payment brings: coin packs are credited and saved whatever is on screen;
    // the success event carries the goods to the game scene on the next dispatch.
    if (type <= 9) {
        PlayerInfoManager::getInstance()->getPlayerInfo()->coins += coins;
        PlayerInfoManager::getInstance()->setUserInfo();
    }
    CommonMsgHandler::sharedMsgHandler()->addHttpEvent(
        new BaseHttpObject(BaseHttpObject::CODE_PAY_SUCCESS, 0, type, coins));
    return r.order;
}

} // namespace hudpay
