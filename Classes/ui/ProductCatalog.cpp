/*
 * Keeps the table of things that can be bought and sends purchase requests to the platform bridge.
 * The constructor fills in default rows, and getInstance() lays the product file over them once,
 * on first use. buy() looks a type up with find() and passes the result to request(), while
 * fromShop() builds a product straight from a shop record, without the table.
 */
#include "ui/ProductCatalog.h"

#include <cctype>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include <rapidjson/document.h>

#include "data/DataModels.h"
#include "data/LocalText.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "platform/BridgeUtils.h"
#include "ui/PurchaseNotice.h"

namespace {
// An empty string passes, which is why the caller also checks the length. The characters are read
// as unsigned because std::isdigit is undefined for negative values.
bool isDigits(const std::string& s) {
    for (unsigned char c : s)
        if (!std::isdigit(c))
            return false;
    return true;
}

// A value of the wrong kind counts as absent: "10" in quotes, 2.5 or a number too large for an int
// all give the fallback.
int intOr(const rapidjson::Value& row, const char* key, int fallback) {
    auto it = row.FindMember(key);
    return it != row.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : fallback;
}

std::string textOr(const rapidjson::Value& row, const char* key, const std::string& fallback) {
    auto it = row.FindMember(key);
    return it != row.MemberEnd() && it->value.IsString() ? it->value.GetString() : fallback;
}
} // namespace

// These keys fix which types are sold, since loadFromText() changes existing rows and adds none. A
// row with a name key gets its name from the text table in find(); the coin pack has no key and
// keeps its literal name.
ProductCatalog::ProductCatalog() {
    m_rows[CoinPack] = {{CoinPack, 10, 1000, "", "buy coins"}, ""};
    m_rows[TaskGift] = {{TaskGift, 2, 0, "", ""}, "GiftString"};
    m_rows[Passion] = {{Passion, 6, 0, "", ""}, "PassionString"};
    m_rows[ScreenBomb] = {{ScreenBomb, 8, 0, "", ""}, "ScreenString"};
    m_rows[EnergyGift] = {{EnergyGift, 2, 0, "", ""}, "GiftString"};
    m_rows[FishSummon] = {{FishSummon, 2, 0, "", ""}, "FishCollectString"};
}

ProductCatalog* ProductCatalog::getInstance() {
    static ProductCatalog* instance = [] {
        auto* catalog = new ProductCatalog();
        eng::FileUtils* files = eng::FileUtils::getInstance();
        if (!files->isFileExist(kFileName))
            eng::logWarning("data", "products: \"%s\" is missing; gifts are sold without product codes",
                            kFileName);
        else
            catalog->loadFromText(files->getStringFromFile(kFileName), kFileName);
        return catalog;
    }();
    return instance;
}

// Merges the text into the rows already held. True means the text was a JSON object, even if some
// of its rows were skipped; on false nothing has changed.
bool ProductCatalog::loadFromText(const std::string& text, const std::string& nameForLog) {
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        eng::logWarning("data", "products: \"%s\" is not a JSON object; the built-in catalogue stays",
                        nameForLog.c_str());
        return false;
    }
    // The pointers refer to values inside doc, so they are valid only while doc lives and is not
    // modified.
    std::vector<const rapidjson::Value*> rows;
    auto pack = doc.FindMember("coinPack");
    if (pack != doc.MemberEnd() && pack->value.IsObject())
        rows.push_back(&pack->value);
    auto gifts = doc.FindMember("gifts");
    if (gifts != doc.MemberEnd() && gifts->value.IsArray())
        for (const auto& g : gifts->value.GetArray())
            rows.push_back(&g);

    std::set<std::string> codes;
    for (const rapidjson::Value* row : rows) {
        if (!row->IsObject()) {
            eng::logWarning("data", "products: \"%s\": a row that is not an object is skipped",
                            nameForLog.c_str());
            continue;
        }
        const int type = intOr(*row, "type", 0);
        auto known = m_rows.find(type);
        if (known == m_rows.end()) {
            eng::logWarning("data", "products: \"%s\": type %d is not sold; row skipped", nameForLog.c_str(),
                            type);
            continue;
        }
        Row& r = known->second;
        // Each fallback is the value already held, so a row may list just the fields it changes.
        // When two rows name the same type, the later one wins field by field.
        r.product.price = intOr(*row, "price", r.product.price);
        r.product.coins = intOr(*row, "coins", r.product.coins);
        r.product.productCode = textOr(*row, "productCode", r.product.productCode);
        r.product.name = textOr(*row, "name", r.product.name);
        // A literal name has to clear the default key, or find() would replace it with the key's
        // text. A task gift row with just a name loses "GiftString"; one with neither field keeps
        // it; one with both shows the key's text.
        r.nameKey = textOr(*row, "nameKey", r.product.name.empty() ? r.nameKey : "");
        const std::string& code = r.product.productCode;
        // A wrong code makes the channel refuse or misbill the payment: worth a loud line.
        if (type >= TaskGift && (code.size() != 8 || !isDigits(code)))
            eng::logWarning("data", "products: \"%s\": type %d has product code \"%s\", not eight digits",
                            nameForLog.c_str(), type, code.c_str());
        // Empty codes are left out, as several rows may have none. A repeated code is logged but
        // stays in its row.
        if (!code.empty() && !codes.insert(code).second)
            eng::logWarning("data", "products: \"%s\": product code \"%s\" is used twice", nameForLog.c_str(),
                            code.c_str());
    }
    return true;
}

// An unknown type leaves out untouched. The name is looked up on each call, so the stored row
// keeps its key and not the text.
bool ProductCatalog::find(int type, Product& out) const {
    auto it = m_rows.find(type);
    if (it == m_rows.end())
        return false;
    out = it->second.product;
    if (!it->second.nameKey.empty())
        out.name = localText(it->second.nameKey);
    return true;
}

Product ProductCatalog::fromShop(const ShopModel& record) {
    Product p;
    p.type = record.id;
    // The division drops any remainder: 1250 becomes 12.
    p.price = record.rmb / 100;
    // A huge "gold" would overflow the coin amount into a negative credit: capped instead.
    const long long coins = std::atoll(record.gold.c_str()) * 10000LL;
    // A gold of "5" gives 50000 coins. "300000" would give 3000000000, above the limit of
    // 2147483647, so it is capped and logged; "-1" gives 0 and is logged too.
    p.coins = coins > INT32_MAX ? INT32_MAX : coins < 0 ? 0 : static_cast<int>(coins);
    if (coins > INT32_MAX || coins < 0)
        eng::logWarning("data", "products: shop record %d has gold \"%s\" out of range", record.id,
                        record.gold.c_str());
    char code[32] = {0};
    std::snprintf(code, sizeof code, "%lld", static_cast<long long>(record.chargecode));
    p.productCode = code;
    p.name = "buy coins";
    return p;
}

std::string ProductCatalog::orderId(int64_t epochMillis) {
    // The prefix takes 10 characters and a 64-bit number at most 20, so with the terminator 31 of
    // the 32 bytes are used.
    char order[32] = {0};
    std::snprintf(order, sizeof order, "mall_order%lld", static_cast<long long>(epochMillis));
    return order;
}

void ProductCatalog::request(const Product& product) {
    PurchaseNotice::getInstance()->attach();
    // MIMall() is given pointers to writable characters, so the order and the code are local
    // strings here, and the caller's product stays untouched. Both end with this call.
    std::string order = BridgeUtils::getInstance()->newOrderId();
    std::string code = product.productCode;
    BridgeUtils::getInstance()->MIMall(product.price, product.type, product.coins, &order[0], &code[0],
                                       product.name.c_str());
}

// True means the request was sent, not that it was paid.
bool ProductCatalog::buy(int type) const {
    Product product;
    if (!find(type, product)) {
        eng::logWarning("data", "products: type %d is not sold; no purchase sent", type);
        return false;
    }
    request(product);
    return true;
}
