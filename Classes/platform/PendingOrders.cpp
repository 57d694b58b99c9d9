#include "platform/PendingOrders.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <rapidjson/document.h>

#include "data/JsonWriter.h"
#include "engine/base/Log.h"
#include "engine/io/DurableFile.h"

namespace {
constexpr const char* kPrefix = "mall_order";
// Finished orders are kept only so a repeated report is told apart from a stranger's.
constexpr std::size_t kKeepDone = 64;

// Done and declined orders can no longer be paid: the only ones the book may forget.
bool finished(PendingOrders::State state) {
    return state == PendingOrders::State::Done || state == PendingOrders::State::Declined;
}
// Far above the bound of waiting orders at their longest; anything larger is not an order book.
constexpr std::size_t kLargestFile = 64u << 20;

const char* stateName(PendingOrders::State s) {
    switch (s) {
    case PendingOrders::State::Issued:
        return "issued";
    case PendingOrders::State::Paid:
        return "paid";
    case PendingOrders::State::Crediting:
        return "crediting";
    case PendingOrders::State::Done:
        return "done";
    case PendingOrders::State::Declined:
        return "declined";
    }
    return "issued";
}

bool stateFrom(const char* name, PendingOrders::State& out) {
    for (auto s : {PendingOrders::State::Issued, PendingOrders::State::Paid, PendingOrders::State::Crediting,
                   PendingOrders::State::Done, PendingOrders::State::Declined})
        if (!std::strcmp(name, stateName(s))) {
            out = s;
            return true;
        }
    return false;
}

// The number of "mall_order<digits>", or -1.
int64_t orderNumber(const std::string& id) {
    const std::size_t n = std::strlen(kPrefix);
    // At most 18 digits are taken, so the value stays below 10^18 and cannot overflow int64_t.
    // "mall_order1700" gives 1700; the bare prefix gives -1.
    if (id.size() <= n || id.size() > n + 18 || id.compare(0, n, kPrefix) != 0)
        return -1;
    int64_t v = 0;
    for (std::size_t i = n; i < id.size(); ++i) {
        if (id[i] < '0' || id[i] > '9')
            return -1;
        v = v * 10 + (id[i] - '0');
    }
    return v;
}

} // namespace

const char* PendingOrders::verdictName(Verdict v) {
    switch (v) {
    case Verdict::Accepted:
        return "accepted";
    case Verdict::Malformed:
        return "malformed";
    case Verdict::Unknown:
        return "unknown order";
    case Verdict::Repeated:
        return "already paid";
    case Verdict::Mismatch:
        return "does not match the order";
    case Verdict::NotOpen:
        return "orders not read yet";
    case Verdict::Declined:
        return "declined";
    }
    return "?";
}

PendingOrders* PendingOrders::getInstance() {
    // Never destroyed: a late report from the Java side must not find it gone.
    static PendingOrders* instance = new PendingOrders();
    return instance;
}

std::vector<PendingOrders::Order> PendingOrders::open(const std::string& writableFolder) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Order> unfinished;
    if (m_folder == writableFolder)
        return unfinished;
    // Whatever is queued belongs to the folder it was written for.
    m_writer.flush();
    m_folder = writableFolder;
    m_writeFolder = writableFolder;
    if (m_folder.empty()) { // closed: reports wait for the game thread to open it again
        m_orders.clear();
        m_byId.clear();
        m_unanswered = m_done = 0;
        return unfinished;
    }
    loadLocked();
    for (const Order& o : m_orders)
        if (o.state == State::Paid || o.state == State::Crediting)
            unfinished.push_back(o);
    return unfinished;
}

std::string PendingOrders::newOrderId(int64_t nowMillis) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // With the last number at 1000, a clock at 1000 gives 1001, and a clock then set back to 990
    // gives 1002.
    m_lastNumber = nowMillis > m_lastNumber ? nowMillis : m_lastNumber + 1;
    char id[40] = {0};
    std::snprintf(id, sizeof id, "%s%lld", kPrefix, static_cast<long long>(m_lastNumber));
    return id;
}

bool PendingOrders::issue(const std::string& id, int type, int coins, int price) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (id.empty() || id.size() > kMaxIdLength || findLocked(id)) {
        eng::logWarning("bridge", "orders: order \"%s\" not issued: %s", forLog(id).c_str(),
                        id.empty()                 ? "no id"
                        : id.size() > kMaxIdLength ? "id too long"
                                                   : "id already used");
        return false;
    }
    if (m_unanswered >= kMaxUnanswered) {
        // Dropping an older order instead would refuse its payment when it comes: the new one waits.
        eng::logWarning("bridge",
                        "orders: order \"%s\" not issued: %zu purchases still wait for their payment",
                        forLog(id).c_str(), m_unanswered);
        return false;
    }
    const int64_t number = orderNumber(id);
    if (number > m_lastNumber)
        m_lastNumber = number;
    addLocked(Order{id, type, coins, price, State::Issued, 0});
    // Handed to the writer: a purchase never waits for the disk. Not written, the purchase still
    // goes ahead, its report then honoured in this run only.
    saveLocked();
    return true;
}

PendingOrders::Verdict PendingOrders::report(const std::string& id, int coins, int item, Order& out) {
    if (id.empty() || id.size() > kMaxIdLength || item <= 0 || coins < 0)
        return Verdict::Malformed;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_folder.empty())
        return Verdict::NotOpen;
    Order* order = findLocked(id);
    if (!order)
        return Verdict::Unknown;
    if (order->state == State::Declined)
        return Verdict::Declined;
    if (order->state != State::Issued)
        return Verdict::Repeated;
    // The service reports what the game asked for; anything else is not this order's payment.
    if (order->type != item || order->coins != coins)
        return Verdict::Mismatch;
    order->state = State::Paid;
    --m_unanswered;
    out = *order;
    // The report is answered only once the payment is on disk: a kill after it never loses it. The
    // wait is the reporting thread's (the payment service's); the flush itself is the writer's.
    if (!saveLocked() || !flushLocked())
        eng::logError(
            "bridge",
            "orders: order \"%s\" is paid but could not be written; it is credited in this run only",
            forLog(id).c_str());
    return Verdict::Accepted;
}

PendingOrders::Credit PendingOrders::beginCredit(const std::string& id, int64_t coinsNow,
                                                 int64_t coinsAfter) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Order* order = findLocked(id);
    if (!order || (order->state != State::Paid && order->state != State::Crediting))
        return Credit::NotPayable;
    // Crediting and the total it led to: the save of the previous run already holds the credit.
    if (order->state == State::Crediting && coinsNow == order->coinsAfter)
        return Credit::InTheSave;
    const Order before = *order;
    order->state = State::Crediting;
    order->coinsAfter = coinsAfter;
    // The one write a frame waits for: the coins move only once the mark is on disk.
    if (!saveLocked() || !flushLocked()) {
        *order = before;
        return Credit::NotStored;
    }
    return Credit::Apply;
}

void PendingOrders::finish(const std::string& id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Order* order = findLocked(id);
    if (!order || order->state == State::Done)
        return;
    m_unanswered -= order->state == State::Issued;
    order->state = State::Done;
    ++m_done;
    pruneLocked();
    saveLocked();
}

void PendingOrders::decline(const std::string& id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Order* order = findLocked(id);
    if (!order || order->state != State::Issued)
        return;
    order->state = State::Declined;
    --m_unanswered;
    ++m_done;
    pruneLocked();
    saveLocked();
}

bool PendingOrders::find(const std::string& id, Order& out) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_byId.find(id);
    if (it == m_byId.end())
        return false;
    out = *it->second;
    return true;
}

std::size_t PendingOrders::size() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_orders.size();
}

std::string PendingOrders::forLog(const std::string& id) {
    // If a three-byte character starts at byte 63, the cut at 64 falls on a continuation byte and
    // moves back to 63, leaving the whole character out.
    std::size_t end = id.size() > kMaxIdLength ? kMaxIdLength : id.size();
    // Never end inside a UTF-8 sequence: the line must stay valid text.
    if (end < id.size())
        while (end > 0 && (static_cast<unsigned char>(id[end]) & 0xC0) == 0x80)
            --end;
    std::string out = id.substr(0, end);
    // One byte is replaced by one '?', so a line break in an id cannot split the log line. Bytes
    // from 0x80 up are kept, being parts of UTF-8 characters.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    if (end < id.size())
        out += "...(" + std::to_string(id.size()) + " bytes)";
    return out;
}

PendingOrders::Order* PendingOrders::findLocked(const std::string& id) {
    auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : &*it->second;
}

void PendingOrders::addLocked(const Order& o) {
    m_orders.push_back(o);
    m_byId.emplace(o.id, std::prev(m_orders.end()));
    m_unanswered += o.state == State::Issued;
    m_done += finished(o.state);
}

void PendingOrders::eraseLocked(std::list<Order>::iterator it) {
    m_unanswered -= it->state == State::Issued;
    m_done -= finished(it->state);
    m_byId.erase(it->id);
    m_orders.erase(it);
}

void PendingOrders::pruneLocked() {
    // Oldest first, and only finished ones: any other order may still be paid or credited.
    for (auto it = m_orders.begin(); it != m_orders.end() && m_done > kKeepDone;) {
        auto next = std::next(it);
        if (finished(it->state))
            eraseLocked(it);
        it = next;
    }
}

void PendingOrders::loadLocked() {
    m_orders.clear();
    m_byId.clear();
    m_unanswered = m_done = 0;
    m_lastNumber = 0; // ids are unique within a folder, whose orders say which are taken
    const std::string path = m_folder + kFileName;
    std::string text;
    const eng::KeptFileRead read = eng::readKeptFile(path, kLargestFile, text);
    if (read == eng::KeptFileRead::Missing)
        return; // no purchase yet in this folder
    rapidjson::Document doc;
    const rapidjson::Value* list = nullptr;
    if (read == eng::KeptFileRead::Ok) {
        doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
        if (!doc.HasParseError() && doc.IsObject()) {
            auto it = doc.FindMember("orders");
            if (it != doc.MemberEnd() && it->value.IsArray())
                list = &it->value;
        }
    }
    if (!list) {
        // Kept for a look by hand under a name no later damage overwrites; purchases go on without it.
        std::string keptAs;
        const bool kept = eng::keepDamaged(path, keptAs);
        if (kept && read == eng::KeptFileRead::Ok)
            ::unlink(path.c_str());
        eng::logWarning("bridge", "orders: \"%s\" %s; %s, no pending orders", path.c_str(),
                        read == eng::KeptFileRead::Ok ? "is not a list of orders" : eng::describe(read),
                        kept ? ("kept as \"" + keptAs + "\"").c_str() : "no copy could be kept");
        return;
    }
    for (const auto& v : list->GetArray()) {
        Order o;
        auto member = [&v](const char* key) -> const rapidjson::Value* {
            if (!v.IsObject())
                return nullptr;
            auto it = v.FindMember(key);
            return it != v.MemberEnd() ? &it->value : nullptr;
        };
        auto textOf = [&member](const char* key) -> const char* {
            const rapidjson::Value* m = member(key);
            return m && m->IsString() ? m->GetString() : nullptr;
        };
        auto number = [&member](const char* key, int64_t& out) {
            const rapidjson::Value* m = member(key);
            if (!m || !m->IsInt64())
                return false;
            out = m->GetInt64();
            return true;
        };
        int64_t type = 0, coins = 0, price = 0, after = 0;
        const char* id = textOf("id");
        const char* state = textOf("state");
        if (!id || !*id || std::strlen(id) > kMaxIdLength || !state || !stateFrom(state, o.state) ||
            !number("type", type) || !number("coins", coins) || !number("price", price) || type <= 0 ||
            type > INT32_MAX || coins < 0 || coins > INT32_MAX || price < INT32_MIN || price > INT32_MAX) {
            eng::logWarning("bridge", "orders: \"%s\": an order that cannot be read is skipped",
                            path.c_str());
            continue;
        }
        number("after", after);
        o.id = id;
        o.type = static_cast<int>(type);
        o.coins = static_cast<int>(coins);
        o.price = static_cast<int>(price);
        o.coinsAfter = after;
        if (findLocked(o.id))
            continue;
        const int64_t n = orderNumber(o.id);
        if (n > m_lastNumber)
            m_lastNumber = n;
        addLocked(o);
    }
}

bool PendingOrders::saveLocked() {
    rapidjson::StringBuffer buffer;
    jsonw::Writer w(buffer);
    w.StartObject();
    w.Key("orders");
    w.StartArray();
    for (const Order& o : m_orders) {
        w.StartObject();
        jsonw::field(w, "id", o.id);
        jsonw::field(w, "type", o.type);
        jsonw::field(w, "coins", o.coins);
        jsonw::field(w, "price", o.price);
        jsonw::field(w, "state", stateName(o.state));
        if (o.state == State::Crediting)
            jsonw::field(w, "after", o.coinsAfter);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    if (m_folder.empty())
        return false; // not opened: nowhere to keep it yet
    m_writer.post(std::string(buffer.GetString(), buffer.GetSize()));
    return true;
}

bool PendingOrders::flushLocked() {
    m_writer.flush();
    return m_lastWriteOk;
}

void PendingOrders::flush() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_writer.flush();
}

PendingOrders::PendingOrders()
    : m_writer([this](const std::string& text) {
          // The folder is only changed once the writer is idle (open() flushes first).
          const std::string path = m_writeFolder + kFileName;
          const std::size_t slash = path.rfind('/');
          if (slash != std::string::npos)
              ::mkdir(path.substr(0, slash).c_str(), 0700);
          m_lastWriteOk = eng::writeFileDurably(path, text);
      }) {}
