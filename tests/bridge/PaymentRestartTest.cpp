// A payment that meets a restart or a crash: the orders in the writable folder carry it over, and
// it is credited exactly once, whichever step the previous run stopped at.
#include "BridgeFixture.h"

#include "Game/RoundScope.h"
#include "engine/io/DurableFile.h"

#include <gmock/gmock.h>

#include <dirent.h>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace bridgetest;
using ::testing::HasSubstr;

namespace {

// Checks that an order and the player's coins, kept in two separate files, agree after a stop at
// different steps of a payment. A test puts an order into some state, by issuing and reporting it
// or by writing the order file directly, then calls restart() and lets a frame run, since credits
// are made when queued events are delivered. It then compares the coins with the order's state.
// One process plays both runs, so restart() has to drop what is held in memory for the files to
// count.
class PaymentRestartTest : public BridgeFixture {
protected:
    /// What a new process does: the record read back from the save file, the orders from theirs.
    void restart() {
        // Delivery comes before the wait because handling an event can itself ask for a save. Both
        // come before the record is dropped, or the reload could read a file older than the coins
        // just credited.
        CommonMsgHandler::sharedMsgHandler()->dispatchEvents();
        simtest::waitForSaves();
        PlayerInfoManager::DesToryUserInfoManager();
        PlayerInfoManager::getInstance()->initPlayerInfo();
        // Pointing the book at another folder lets go of the orders in memory, so what attach()
        // brings back has been read from the writable folder's file.
        PendingOrders::getInstance()->open(scratch.path() + "/elsewhere/");
        BridgeUtils::getInstance()->attach();
    }
    // The write may still be under way on return, so a test that then writes files itself or sets
    // a write fault calls waitForSaves() first.
    void saveCoins(int64_t coins) {
        PlayerInfoManager::getInstance()->getPlayerInfo()->coins = coins;
        PlayerInfoManager::getInstance()->setUserInfo();
    }
    // An id the book does not know fails the test here, and the state returned then means nothing.
    PendingOrders::State state(const std::string& id) {
        PendingOrders::Order o;
        EXPECT_TRUE(PendingOrders::getInstance()->find(id, o));
        return o.state;
    }
};

TEST_F(PaymentRestartTest, AnOrderIssuedBeforeARestartIsCreditedWhenItsReportComesAfter) {
    saveCoins(4000);
    const std::string order = issued(1, 1000, 10);
    restart();
    // The arguments run coins, item, price here, while issued() takes item, coins, price: both
    // calls describe item 1 with 1000 coins at price 10.
    BridgeUtils::getInstance()->reportPaid(order.c_str(), 1000, 1, 10);
    frames(1);
    EXPECT_EQ(coins(), 5000);
    restart();
    EXPECT_EQ(coins(), 5000);
    // The book was reloaded by the second restart, so only the state stored in the file can tell
    // that this order has already been credited.
    BridgeUtils::getInstance()->reportPaid(order.c_str(), 1000, 1, 10);
    frames(2);
    EXPECT_EQ(coins(), 5000) << "the repeat after a restart is still a repeat";
    EXPECT_EQ(state(order), PendingOrders::State::Done);
}

TEST_F(PaymentRestartTest, AReportBeforeTheOrdersAreReadIsCheckedOnTheGameThread) {
    saveCoins(4000);
    const std::string order = issued(1, 1000, 10);
    PendingOrders::getInstance()->open(""); // as at start, before the game thread has read them
    // The reports come from another thread while no orders are loaded, so neither can be judged on
    // arrival. The join puts both in the queue before the frames run. Then the issued order is
    // credited, and mall_order5, which was never issued, is refused.
    std::thread([&order] {
        BridgeUtils::getInstance()->reportPaid(order.c_str(), 1000, 1, 10);
        BridgeUtils::getInstance()->reportPaid("mall_order5", 1000, 1, 10);
    }).join();
    frames(2);
    EXPECT_EQ(coins(), 5000);
    EXPECT_EQ(state(order), PendingOrders::State::Done);
    EXPECT_THAT(analytics(), HasSubstr("\"chargeRequest\",\"orderId\":\"" + order + "\""));
    EXPECT_THAT(analytics(), HasSubstr("\"chargeRefused\",\"orderId\":\"mall_order5\""));
}

TEST_F(PaymentRestartTest, ARunThatStoppedBetweenReportAndCreditIsFinishedOnce) {
    // The orders file as each step leaves it; the save holds 4000 before the credit, 5000 after.
    struct Case {
        const char* step;
        // `state` and `after` go into the order file, `after` being the coin total once the credit
        // is in; `saved` is what the save file holds. The two "crediting" rows differ only in
        // `saved`: 4000 against an `after` of 5000 means the 1000 coins are still owed, while 5000
        // means they arrived and the order only needs closing.
        const char* state;
        int64_t after;
        int64_t saved;
        int64_t expected;
    } cases[] = {
        {"reported, the frame never came", "paid", 0, 4000, 5000},
        {"crediting, the save not written", "crediting", 5000, 4000, 5000},
        {"crediting, saved, not marked done", "crediting", 5000, 5000, 5000},
        {"done", "done", 0, 5000, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        saveCoins(c.saved);
        PlayerInfoManager::makeDir(scratch.path() + "/msg");
        simtest::waitForSaves(); // nothing of the last case may land over the file written here
        scratch.write(
            PendingOrders::kFileName,
            std::string(R"({"orders":[{"id":"mall_order1700000000000","type":1,"coins":1000,"price":10,)") +
                R"("state":")" + c.state + R"(","after":)" + std::to_string(c.after) + "}]}");
        restart();
        frames(1);
        EXPECT_EQ(coins(), c.expected);
        // Reads the save file itself, since coins that are right only in memory would be lost at
        // the next stop.
        EXPECT_THAT(saveText(), HasSubstr("\"coins\":" + std::to_string(c.expected)));
        EXPECT_EQ(state("mall_order1700000000000"), PendingOrders::State::Done);
        restart();
        frames(1);
        EXPECT_EQ(coins(), c.expected) << "a second restart credits nothing more";
    }
}

TEST_F(PaymentRestartTest, ACreditWhoseMarkCannotBeStoredWaitsForAStartThatCanStoreIt) {
    // The disk is full for the order book: the save (which frees the backup's space) still lands.
    saveCoins(4000);
    PlayerInfoManager::makeDir(scratch.path() + "/msg");
    simtest::waitForSaves();
    scratch.write(PendingOrders::kFileName,
                  R"({"orders":[{"id":"mall_order1700000000000","type":1,"coins":1000,"price":10,)"
                  R"("state":"paid"}]})");
    // The hook returns the errno a write should fail with, or 0 to let it through. Matching part
    // of the path fails the order book's writes only.
    eng::setWriteFaultForTesting([](const char*, const std::string& path) {
        return path.find("orders.json") != std::string::npos ? ENOSPC : 0;
    });
    // A credit made without its stored mark would be repeated at each start, giving 5000, 6000 and
    // 7000 instead of a steady 4000.
    for (int start = 0; start < 3; ++start) {
        restart();
        frames(1);
        EXPECT_EQ(coins(), 4000) << "no credit without its mark, start " << start;
        EXPECT_EQ(state("mall_order1700000000000"), PendingOrders::State::Paid);
    }
    eng::setWriteFaultForTesting(nullptr);
    // Emptied so that the grant the round reports below can only come from the next restart.
    RoundStats::betweenRounds() = RoundStats();
    restart();
    frames(1);
    EXPECT_EQ(coins(), 5000);
    EXPECT_EQ(state("mall_order1700000000000"), PendingOrders::State::Done);
    {
        // The round that follows the start counts the credit, its start being the coins before it.
        RoundScope round(coins());
        // The round is opened with 5000 coins, yet its start is 5000 - 1000 = 4000, so start plus
        // grants equals the present coins and the ledger error is 0.
        EXPECT_EQ(round.stats().startCoins(), 4000);
        EXPECT_EQ(round.stats().grants().at("coinpack"), 1000);
        EXPECT_EQ(round.stats().ledgerError(coins()), 0);
    }
    restart();
    frames(1);
    EXPECT_EQ(coins(), 5000) << "paid once";
}

TEST_F(PaymentRestartTest, ACreditWhoseSaveFailsIsClosedOnlyOnceASaveHoldingItLands) {
    saveCoins(4000);
    simtest::waitForSaves();
    // The reverse of a full disk for the order book: the order's mark is stored, but the coins
    // cannot be.
    eng::setWriteFaultForTesting([](const char*, const std::string& path) {
        return path.find("msg.json") != std::string::npos ? ENOSPC : 0;
    });
    const std::string order = issued(1, 1000, 10);
    BridgeUtils::getInstance()->reportPaid(order.c_str(), 1000, 1, 10);
    frames(2);
    EXPECT_EQ(coins(), 5000);
    // Were it Done now, a stop here would leave a save of 4000 beside a closed order, and the 1000
    // coins would be lost.
    EXPECT_EQ(state(order), PendingOrders::State::Crediting) << "not closed while its coins are not on disk";
    eng::setWriteFaultForTesting(nullptr);
    // Asks for a new save and forces it out; the order is closed in the frame after it lands.
    PlayerInfoManager::getInstance()->setUserInfo();
    PlayerInfoManager::getInstance()->flushSave();
    frames(1);
    EXPECT_EQ(state(order), PendingOrders::State::Done);
    restart();
    frames(1);
    EXPECT_EQ(coins(), 5000) << "credited once";
}

TEST_F(PaymentRestartTest, OrdersStillAwaitingTheirPaymentAreNeverDroppedAndTheBoundRefusesNewOnes) {
    // Payments reported long after many newer purchases, across a restart, are each paid once.
    saveCoins(0);
    std::vector<std::string> orders;
    for (int i = 0; i < 300; ++i)
        orders.push_back(issued(1, 10, 1));
    restart();
    for (const std::string& o : orders)
        BridgeUtils::getInstance()->reportPaid(o.c_str(), 10, 1, 1);
    frames(2);
    EXPECT_EQ(coins(), 3000);

    // At the bound the new purchase is refused, and the oldest order can still be paid.
    std::string text = R"({"orders":[)";
    // Fills the book to its bound with unanswered orders, ids counting up from mall_order1000,
    // which is therefore the oldest.
    for (std::size_t i = 0; i < PendingOrders::kMaxUnanswered; ++i)
        text += std::string(i ? "," : "") + R"({"id":"mall_order)" + std::to_string(1000 + i) +
                R"(","type":1,"coins":10,"price":1,"state":"issued"})";
    // A late write of the 300 orders paid above could otherwise replace the file written next.
    simtest::waitForSaves();
    scratch.write(PendingOrders::kFileName, text + "]}");
    restart();
    auto& lines = captureLog();
    const std::string refused = BridgeUtils::getInstance()->newOrderId();
    EXPECT_FALSE(PendingOrders::getInstance()->issue(refused, 1, 10, 1));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("still wait for their payment") != std::string::npos;
    }));
    BridgeUtils::getInstance()->reportPaid("mall_order1000", 10, 1, 1);
    frames(1);
    EXPECT_EQ(coins(), 3010);
    // The same id is accepted now, so the earlier refusal did not use it up.
    EXPECT_TRUE(PendingOrders::getInstance()->issue(refused, 1, 10, 1)) << "one answered makes room";
}

TEST_F(PaymentRestartTest, AnOrderBookThatIsNoSaneFileIsKeptAsideWithoutBlockingTheStart) {
    const std::string path = scratch.path() + "/" + PendingOrders::kFileName;
    struct Case {
        const char* what;
        void (*make)(const std::string&);
    } cases[] = {
        {"a named pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"a folder", [](const std::string& p) { ASSERT_EQ(mkdir(p.c_str(), 0700), 0); }},
        {"3 GB",
         [](const std::string& p) { ASSERT_EQ(truncate((std::ofstream(p), p).c_str(), 3LL << 30), 0); }},
    };
    auto& lines = captureLog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        simtest::waitForSaves();
        // The star stands outside the quotes so that the shell expands it, which also clears
        // copies kept aside by the case before.
        ASSERT_EQ(std::system(("rm -rf '" + path + "'*").c_str()), 0);
        c.make(path);
        lines.clear();
        restart(); // must neither block on the pipe nor read 3 GB
        EXPECT_EQ(PendingOrders::getInstance()->size(), 0u);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&path](const std::string& l) {
            return l.find("kept as \"" + path + ".damaged") != std::string::npos;
        }));
        const std::string order = issued(1, 1000, 10);
        const int64_t before = coins();
        BridgeUtils::getInstance()->reportPaid(order.c_str(), 1000, 1, 10);
        frames(1);
        EXPECT_EQ(coins(), before + 1000) << "purchases go on with a fresh file";
    }
}

TEST_F(PaymentRestartTest, OrderIdsStayUniqueAndADamagedFileIsKeptAside) {
    const std::string a = BridgeUtils::getInstance()->newOrderId();
    const std::string b = BridgeUtils::getInstance()->newOrderId(); // the same millisecond
    EXPECT_NE(a, b);
    EXPECT_EQ(b.rfind("mall_order", 0), 0u);
    EXPECT_TRUE(PendingOrders::getInstance()->issue(a, 1, 1000, 10));
    EXPECT_FALSE(PendingOrders::getInstance()->issue(a, 1, 1000, 10)) << "an id is issued once";
    EXPECT_FALSE(PendingOrders::getInstance()->issue(std::string(65, 'x'), 1, 1000, 10));
    restart();
    EXPECT_NE(BridgeUtils::getInstance()->newOrderId(), a) << "ids of the folder's orders stay taken";

    auto& lines = captureLog();
    // In turn: text cut off inside a row, valid JSON whose top level is a list, and an "orders"
    // value that is not a list.
    for (const char* damaged : {"{\"orders\":[{\"id\":", "[1,2]", "{\"orders\":7}"}) {
        SCOPED_TRACE(damaged);
        lines.clear();
        simtest::waitForSaves();
        scratch.write(PendingOrders::kFileName, damaged);
        restart();
        EXPECT_EQ(PendingOrders::getInstance()->size(), 0u);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("orders.json.damaged") != std::string::npos;
        }));
    }
    int kept = 0;
    if (DIR* dir = opendir((scratch.path() + "/msg").c_str())) {
        while (dirent* e = readdir(dir))
            kept += std::string(e->d_name).rfind("orders.json.damaged", 0) == 0;
        closedir(dir);
    }
    EXPECT_EQ(kept, 3) << "each damaged file is kept under a name of its own";
    // Rows that cannot be read are skipped; the rest of the file stands.
    simtest::waitForSaves();
    // Of the four rows, a bare number, a numeric id and negative coins are skipped, leaving only
    // mall_order4.
    scratch.write(PendingOrders::kFileName,
                  R"({"orders":[1,{"id":5},{"id":"mall_order3","type":1,"coins":-4,)"
                  R"("price":1,"state":"issued"},{"id":"mall_order4","type":1,)"
                  R"("coins":1000,"price":10,"state":"issued"}]})");
    restart();
    EXPECT_EQ(PendingOrders::getInstance()->size(), 1u);
    const std::string order = issued(1, 1000, 10);
    BridgeUtils::getInstance()->reportPaid(order.c_str(), 1000, 1, 10);
    // Taken after the report on purpose: reporting only queues the credit, and the coins change in
    // the frame that follows.
    const int64_t before = coins();
    frames(1);
    EXPECT_EQ(coins(), before + 1000) << "purchases go on with a fresh file";
}

} // namespace
