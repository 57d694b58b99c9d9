#include "ui/HudPurchase.h"

#include "engine/base/Log.h"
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

std::string purchaseCoinPack() { return purchaseProduct(ProductCatalog::CoinPack); }

std::string purchaseProduct(int type) {
    // Price and coins are data: a seller, its dialog and the store never disagree with the catalogue.
    Product product;
    if (!ProductCatalog::getInstance()->find(type, product)) {
        eng::logWarning("data", "products: type %d is not sold; no purchase sent", type);
        return "";
    }
    return purchase(product.price, product.type, product.coins, product.productCode, product.name);
}

int catalogPrice(int type) {
    Product product;
    return ProductCatalog::getInstance()->find(type, product) ? product.price : 0;
}

} // namespace hudpay
