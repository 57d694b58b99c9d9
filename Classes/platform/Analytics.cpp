/*
 * Encodes game reports as JSON lines and appends them to the log. The named reports only build a
 * field list and pass it to event(), which encodes the line before it takes the mutex, then finds
 * the path, opens, writes and closes while holding it. The file is not kept open between reports,
 * so a path given to setLogFile() applies from the next event.
 */
#include "platform/Analytics.h"

#include <cstdio>
#include <ctime>
#include <mutex>

#include "engine/base/Log.h"

namespace {
std::string g_path;
int64_t g_lines = 0;
bool g_warned = false;
std::mutex g_mutex; // guards the three above and the file
} // namespace

// Resolved in the program that links the engine's file utilities; see AnalyticsPath.cpp.
std::string analyticsDefaultPath();

Analytics::Field Analytics::Field::text(const std::string& key, const std::string& value) {
    return {key, quote(value)};
}

Analytics::Field Analytics::Field::number(const std::string& key, int64_t value) {
    return {key, std::to_string(value)};
}

// Six significant digits are kept: 0.5 gives 0.5, while 1234567 gives 1.23457e+06. The value must
// be finite, since JSON has no form for infinity or NaN.
Analytics::Field Analytics::Field::real(const std::string& key, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", value);
    return {key, buf};
}

void Analytics::setLogFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_path = path;
}

namespace {
// The caller must hold g_mutex. It is not recursive, so event() calls this instead of logFile(),
// which would lock it again. A default path, once found, is kept in g_path.
std::string logFileLocked() {
    if (g_path.empty())
        g_path = analyticsDefaultPath();
    return g_path;
}
} // namespace

std::string Analytics::logFile() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return logFileLocked();
}

std::string Analytics::quote(const std::string& s) {
    std::string out = "\"";
    // Unsigned, because a signed char would make UTF-8 bytes from 0x80 up negative, and they would
    // be escaped as control characters below.
    for (unsigned char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
    return out;
}

// Each field's json goes in as it is, so it must already be encoded, as the Field factories do. A
// mission "m1" begun gives {"event":"missionBegin","mission":"m1"}.
void Analytics::event(const std::string& name, const std::vector<Field>& fields) {
    std::string line = "{\"event\":" + quote(name);
    for (const Field& f : fields)
        line += "," + quote(f.key) + ":" + f.json;
    line += "}\n";
    std::lock_guard<std::mutex> lock(g_mutex);
    const std::string path = logFileLocked();
    // Append mode creates a missing file and keeps earlier lines; binary mode keeps the newline a
    // single byte on Windows too.
    FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "ab");
    if (!f) {
        // Reports are best effort: a read-only disk must not disturb play.
        if (!g_warned) {
            eng::logWarning("analytics", "analytics: cannot append to \"%s\"; reports are dropped",
                            path.c_str());
            // Never reset, so later failures stay silent for the rest of the run, even after
            // setLogFile() names another path.
            g_warned = true;
        }
        return;
    }
    std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
    ++g_lines;
}

void Analytics::account(const std::string& accountId, int level, int age, const std::string& server,
                        const std::string& accountName, int gender, int accountType) {
    // The id is cut to its first 63 bytes; a shorter one passes whole.
    event("account", {Field::text("accountId", accountId.substr(0, 63)), Field::number("level", level),
                      Field::number("age", age), Field::text("gameServer", server),
                      Field::text("accountName", accountName), Field::number("gender", gender),
                      Field::number("accountType", accountType)});
}

void Analytics::missionBegin(const std::string& mission) {
    event("missionBegin", {Field::text("mission", mission)});
}

void Analytics::missionCompleted(const std::string& mission) {
    event("missionCompleted", {Field::text("mission", mission)});
}

void Analytics::itemUse(const std::string& item, int count) {
    event("itemUse", {Field::text("item", item), Field::number("count", count)});
}

void Analytics::chargeRequest(const std::string& orderId, const std::string& iapId, double amount,
                              const std::string& currency, double virtualAmount,
                              const std::string& paymentType) {
    event("chargeRequest",
          {Field::text("orderId", orderId), Field::text("iapId", iapId),
           Field::real("currencyAmount", amount), Field::text("currencyType", currency),
           Field::real("virtualCurrencyAmount", virtualAmount), Field::text("paymentType", paymentType)});
}

void Analytics::chargeSuccess(const std::string& orderId) {
    event("chargeSuccess", {Field::text("orderId", orderId)});
}
