#pragma once
// Everything the store sells and the purchase request every seller sends. Product types 1..9 are
// coin packs (credited by the bridge), 10 task gift, 11 passion mode, 12 screen bomb, 13 energy
// gift, 14 fish summon (granted by the game scene). Prices are whole yuan.
#include <cstdint>
#include <map>
#include <string>

struct ShopModel;

struct Product {
    int type = 0;
    int price = 0;
    int coins = 0;
    std::string productCode; ///< the payment channel's code; a setting of the data file
    std::string name;        ///< as shown to the payment service
};

class ProductCatalog {
public:
    static constexpr const char* kFileName = "configs/products.json";
    enum Type {
        CoinPack = 1,
        TaskGift = 10,
        Passion = 11,
        ScreenBomb = 12,
        EnergyGift = 13,
        FishSummon = 14
    };

    /// The catalogue of the resource tree, read on first use.
    static ProductCatalog* getInstance();
    /// A catalogue of the built-in rows without product codes (what a missing file leaves).
    ProductCatalog();

    /// Replaces the rows the text gives; false (catalogue unchanged) when it is not a JSON object.
    /// Bad rows are logged by `nameForLog` and skipped.
    bool loadFromText(const std::string& text, const std::string& nameForLog);

    /// The row of a product type (1 or 10..14); the gift names are the localized texts of their keys.
    /// False for a type the catalogue does not sell.
    bool find(int type, Product& out) const;
    /// A coin pack of the shop table: type = id, price = rmb / 100, coins = gold x 10000, the
    /// 64-bit chargecode in decimal.
    static Product fromShop(const ShopModel& record);

    /// "mall_order<milliseconds>".
    static std::string orderId(int64_t epochMillis);
    /// Sends the purchase to the payment bridge with a fresh order id (the game clock's now).
    static void request(const Product& product);
    /// find() then request(); false (nothing sent, logged) for a type not sold.
    bool buy(int type) const;

private:
    struct Row {
        Product product;
        std::string nameKey; // localized name when set
    };
    std::map<int, Row> m_rows;
};
