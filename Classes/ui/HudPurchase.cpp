#include "ui/HudPurchase.h"

#include "platform/BridgeUtils.h"
#include "ui/ProductCatalog.h"
#include "ui/PurchaseNotice.h"
#include "ui/TestStoreLayer.h"

namespace hudpay {

std::string newOrderId() { return BridgeUtils::getInstance()->newOrderId(); }

std::string productCode(int type) {
    Product product;
    if (type < ProductCatalog::TaskGift || !ProductCatalog::getInstance()->find(type, product))
        return "";
    return product.productCode;
}

std::vector<Request>& sentRequests() {
    static std::vector<Request> requests;
    return requests;
}

void setGrantAtOnce(bool on) {
    TestStoreLayer::setMode(on ? TestStoreMode::Approve : TestStoreMode::Decline);
}

std::string purchase(int price, int type, int coins, const std::string& code, const std::string& name) {
    PurchaseNotice::getInstance()->attach();
    Request r{price, type, coins, newOrderId(), code, name};
    sentRequests().push_back(r);
    // The outcome comes back, if at all, as the payment service's report through the bridge.
    std::string order = r.order, productCode = code;
    BridgeUtils::getInstance()->MIMall(price, type, coins, &order[0], &productCode[0], name.c_str());
    return r.order;
}

std::string purchaseCoinPack() {
    // Price and coins are data: the button and the store must never disagree with the catalogue.
    Product pack;
    ProductCatalog::getInstance()->find(ProductCatalog::CoinPack, pack);
    return purchase(pack.price, pack.type, pack.coins, pack.productCode, pack.name);
}

} // namespace hudpay
