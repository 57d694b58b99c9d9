#pragma once
// The purchases the game has sent to the payment service, kept in "msg/orders.json" of the
// writable folder. A payment report is honoured only for an order issued here and not yet paid,
// and only once, even when it arrives after a restart or a crash: each step is handed to a writer
// thread (durable replace) in order, and a credit waits for its mark to be on disk. What a report is worth
// comes from the order as issued, never from the numbers of the report. Reports may come from any thread; the
// rest is the game thread's.
#include <atomic>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/io/WriterThread.h"

class PendingOrders {
public:
    static constexpr const char* kFileName = "msg/orders.json";
    /// Longer order ids are never issued; a report with one is malformed.
    static constexpr std::size_t kMaxIdLength = 64;
    /// Orders sent and not answered are never dropped (their payment may still come); past this
    /// many a new purchase is refused instead.
    static constexpr std::size_t kMaxUnanswered = 10000;

    enum class State {
        Issued,    ///< sent to the payment service, no report yet
        Paid,      ///< reported paid; its coins (if any) not credited yet
        Crediting, ///< the credit is being applied; `coinsAfter` is the total it leads to
        Done,      ///< credited (kept a while so that a repeat is told apart from a stranger)
        Declined,  ///< the player declined it in the store: a later report of it is refused
    };
    struct Order {
        std::string id;
        int type = 0, coins = 0, price = 0;
        State state = State::Issued;
        int64_t coinsAfter = 0;
    };
    enum class Verdict { Accepted, Malformed, Unknown, Repeated, Mismatch, NotOpen, Declined };
    static const char* verdictName(Verdict v);

    static PendingOrders* getInstance();

    /// Game thread. Reads the file of `writableFolder` (ending in '/') unless that folder is already
    /// open; an empty folder closes the store. Returns, when it reads, the orders reported paid whose
    /// credit had not finished (a crash or a quit between the report and the credit): they are to be
    /// credited now.
    std::vector<Order> open(const std::string& writableFolder);

    /// A fresh "mall_order<milliseconds>" never used by an order of this folder: two purchases in
    /// one millisecond (or a clock set back) still get ids of their own.
    std::string newOrderId(int64_t nowMillis);
    /// Records a purchase before it is sent. False (nothing recorded) for an empty, too long or
    /// already known id, and while kMaxUnanswered orders wait for their report.
    bool issue(const std::string& id, int type, int coins, int price);

    /// A payment report. Accepted turns an issued order into a paid one (written at once) and
    /// gives the order as issued in `out`. Any thread; one report of an order is accepted at most.
    Verdict report(const std::string& id, int coins, int item, Order& out);

    enum class Credit {
        Apply,      ///< marked as crediting on disk: add the coins now
        InTheSave,  ///< already in the saved coins (a run stopped between the save and the finish)
        NotStored,  ///< the mark could not be written: no credit now, the order stays paid
        NotPayable, ///< no such order, or not paid
    };
    /// Game thread, before crediting a paid coin pack to a total of `coinsNow`. The mark towards
    /// `coinsAfter` must be on disk before the coins move: a credit without it would be paid again
    /// by the next start.
    Credit beginCredit(const std::string& id, int64_t coinsNow, int64_t coinsAfter);
    /// The order's credit (or gift) has been applied: it is done.
    void finish(const std::string& id);
    /// The purchase was declined: an issued order is closed as declined (written at once).
    void decline(const std::string& id);

    /// Returns once every change so far is on disk (or its write failed).
    void flush();

    /// The order as stored, if any (tests, logs).
    bool find(const std::string& id, Order& out) const;
    std::size_t size() const;

    /// An id as it may appear in a log line: cut to kMaxIdLength bytes at a character boundary,
    /// control bytes replaced, and the full length noted when it was cut.
    static std::string forLog(const std::string& id);

private:
    PendingOrders();
    Order* findLocked(const std::string& id);
    void loadLocked();
    bool saveLocked();
    bool flushLocked();
    void pruneLocked();

    void addLocked(const Order& o);
    void eraseLocked(std::list<Order>::iterator it);

    mutable std::mutex m_mutex;
    std::string m_folder;      // empty until opened
    std::list<Order> m_orders; // in the order they were issued
    std::unordered_map<std::string, std::list<Order>::iterator> m_byId;
    std::size_t m_unanswered = 0, m_done = 0;
    int64_t m_lastNumber = 0;
    std::string m_writeFolder; // the writer's copy of m_folder, changed only while it is idle
    std::atomic<bool> m_lastWriteOk{true};
    eng::WriterThread m_writer;
};
