#pragma once
// Our analytics layer: every report is one JSON object on one line, appended to "analytics.log"
// in the writable directory, so a play session can be audited or replayed into a real service.
// Reports may come from any thread (the payment result does): lines are written whole, one at a time.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class Analytics {
public:
    /// A field value, already typed for JSON.
    struct Field {
        std::string key;
        std::string json; // the encoded value
        static Field text(const std::string& key, const std::string& value);
        static Field number(const std::string& key, int64_t value);
        static Field real(const std::string& key, double value);
    };

    /// Where the lines go; empty means the writable directory's "analytics.log" (looked up lazily).
    static void setLogFile(const std::string& path);
    static std::string logFile();

    static void event(const std::string& name, const std::vector<Field>& fields);

    // The reports the game makes.
    static void account(const std::string& accountId, int level, int age, const std::string& server,
                        const std::string& accountName, int gender, int accountType);
    static void missionBegin(const std::string& mission);
    static void missionCompleted(const std::string& mission);
    static void itemUse(const std::string& item, int count);
    /// A purchase the payment service reports as paid: first the request, then its success.
    static void chargeRequest(const std::string& orderId, const std::string& iapId, double amount,
                              const std::string& currency, double virtualAmount,
                              const std::string& paymentType);
    static void chargeSuccess(const std::string& orderId);

    /// Encodes a string for JSON (quotes included); bytes below 0x20 become \u escapes.
    static std::string quote(const std::string& s);
};
