/*
 * Follows a purchase from the seller's dialog through the catalogue to its outcome. With the
 * recording Java side that outcome is a call whose arguments can be read back; with
 * JavaSide::install(nullptr) it is the test store, whose answer becomes a payment event, a credit
 * and a line over the scene. The fixture puts a scene in the director, and the dialogs, the store
 * and the notice are all looked up on it by tag. Callbacks take dialogs off the scene at once,
 * while events and key presses need a frame, so the frames() calls between steps matter.
 */
#include "BridgeFixture.h"

#include "Game/RoundHooks.h"
#include "data/DataModels.h"
#include "data/LocalText.h"
#include "engine/nodes/Label.h"
#include "platform/jniUtil.h"
#include "player/CommonGlobal.h"
#include "ui/CommonScene.h"
#include "ui/FishPayLayer.h"
#include "ui/ProductCatalog.h"
#include "ui/PurchaseNotice.h"

#include <gmock/gmock.h>

#include <functional>

using namespace bridgetest;

namespace {

// Counts the back presses that get past the dialogs to the scene itself; while a dialog is open
// the count has to stay 0.
struct StackScene : CommonScene {
    int backClicks = 0;
    static StackScene* create() { return eng::createAutoreleased<StackScene>(); }
    void backBottonClick() override { ++backClicks; }
};

struct Seller : FishPayLayerDelegate {
    int confirmed = 0;
    // Runs inside the confirm callback, so a test can start the purchase at the point where a real
    // seller would. Left empty, a confirm is only counted.
    std::function<void()> then;
    void confirmPayBtnClick(FishPayLayer*) override {
        ++confirmed;
        if (then)
            then();
    }
};

class PurchaseFlowTest : public BridgeFixture {
protected:
    void SetUp() override {
        BridgeFixture::SetUp();
        // The assignment replaces the whole collection, leaving the pay method as the one Java
        // method this side knows.
        java->known = {
            RecordingJavaSide::key(jniUtil::kPayClass, jniUtil::kPayMethod, jniUtil::kPaySignature)};
        stage = StackScene::create();
        director->replaceScene(stage);
        frames(1);
    }
    /// Opens a dialog the way every seller does.
    FishPayLayer* show(Seller* seller) {
        // The last argument is the price, 8. The 8 given to addChild below is unrelated: it is the
        // tag the tests use to find the dialog.
        FishPayLayer* d = FishPayLayer::createLayer("Reef Bomb", "m", "bg_quanpinyupao.png", "OK", true, 8);
        if (!d)
            return nullptr;
        // The two delegates have different parts: the scene is the dialog's owner, while the
        // seller hears only of a confirmed payment.
        d->delegate = stage;
        d->setPayDelegate(seller);
        // The dialog is registered twice, in the scene's layer stack and as its child, and closing
        // must undo both. The child goes at once, the stack entry a frame later.
        stage->pushLayerToStack(0, d);
        stage->addChild(d, 10, 8);
        return d;
    }
    // Press and release are queued together and take effect in the one frame run here.
    void backKey() {
        director->queueKey(eng::KeyCode::Back, true);
        director->queueKey(eng::KeyCode::Back, false);
        frames(1);
    }
    StackScene* stage = nullptr;
};

TEST_F(PurchaseFlowTest, ConfirmingTheScreenBombSendsItsCatalogueRow) {
    Seller seller;
    seller.then = [] { roundhooks::buyScreenBomb(); };
    FishPayLayer* dialog = show(&seller);
    ASSERT_NE(dialog, nullptr);
    // The order id expected below is "mall_order" followed by this time, so read it right before
    // the confirm, with no frame in between.
    const int64_t now = CommonGlobal::getInstance()->getServerTime();
    dialog->PayCallBack();
    EXPECT_EQ(seller.confirmed, 1);
    EXPECT_EQ(stage->getChildByTag(8), nullptr);
    frames(1); // the stack entry goes with the dialog object
    EXPECT_EQ(stage->getLayerStackSize(), 0u);

    // Exactly one call: price 8, type 12 and 0 coins, then order id, product code and name. Price,
    // type and name agree with the Reef Bomb row checked in the shipped catalogue test.
    ASSERT_EQ(java->calls.size(), 1u);
    const auto& a = java->calls[0].args;
    ASSERT_EQ(a.size(), 6u);
    EXPECT_EQ(a[0].number, 8);
    EXPECT_EQ(a[1].number, 12);
    EXPECT_EQ(a[2].number, 0);
    EXPECT_EQ(a[3].text, "mall_order" + std::to_string(now));
    EXPECT_EQ(a[4].text, "30821012");
    EXPECT_EQ(a[5].text, "Reef Bomb");
}

TEST_F(PurchaseFlowTest, CloseButtonAndBackKeyCloseWithoutTellingTheSeller) {
    Seller seller;
    show(&seller)->CloseCallBack();
    EXPECT_EQ(stage->getChildByTag(8), nullptr);
    frames(1);
    EXPECT_EQ(stage->getLayerStackSize(), 0u);

    ASSERT_NE(show(&seller), nullptr);
    backKey();
    EXPECT_EQ(stage->getChildByTag(8), nullptr);
    // The open dialog used up the key, so the scene below did not also take it as its own back
    // press.
    EXPECT_EQ(stage->backClicks, 0);
    EXPECT_EQ(seller.confirmed, 0);
    EXPECT_TRUE(java->calls.empty());
}

// This dialog gets no delegate and never joins a scene, so PayCallBack has to work with nobody to
// tell and no parent to leave.
TEST_F(PurchaseFlowTest, DialogKeepsWhatItWasMadeWith) {
    FishPayLayer* d = FishPayLayer::createLayer("t", "m", "bg_miaosha.png", "b", true, 2);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getPrice(), 2);
    EXPECT_TRUE(d->getShowPrice());
    EXPECT_EQ(d->getImage(), "bg_miaosha.png");
    d->PayCallBack(); // no seller: it only closes
}

// Checks the conversion from shop record to product: rmb is in fen, so 600 becomes price 6 and 199
// becomes 1, and gold counts ten thousands, so "5" becomes 50000 coins. "999999" would give
// 9999990000, more than an int holds, hence the cap at 2147483647.
TEST_F(PurchaseFlowTest, ShopRecordsBecomeCoinPacks) {
    struct Case {
        int id, rmb;
        const char* gold;
        long long chargecode;
        Product want;
    } cases[] = {
        {3, 600, "5", 30000820003LL, {3, 6, 50000, "30000820003", "buy coins"}},
        {2, 199, "1", 7, {2, 1, 10000, "7", "buy coins"}},             // the fen remainder is dropped
        {0, 0, "", 0, {0, 0, 0, "0", "buy coins"}},                    // a missing record: all zero, code "0"
        {4, 1000, "999999", 1, {4, 10, 2147483647, "1", "buy coins"}}, // capped, not a negative credit
    };
    for (const Case& c : cases) {
        ShopModel record;
        record.id = c.id;
        record.rmb = c.rmb;
        record.gold = c.gold;
        record.chargecode = c.chargecode;
        const Product p = ProductCatalog::fromShop(record);
        EXPECT_EQ(p.type, c.want.type);
        EXPECT_EQ(p.price, c.want.price);
        EXPECT_EQ(p.coins, c.want.coins);
        EXPECT_EQ(p.productCode, c.want.productCode);
        EXPECT_EQ(p.name, c.want.name);
    }
}

TEST_F(PurchaseFlowTest, ShippedCatalogueSellsEveryGiftUnderItsOwnCode) {
    ProductCatalog catalog;
    // Capture has to start before the load, or a complaint about a row would be missed.
    auto& lines = captureLog();
    ASSERT_TRUE(catalog.loadFromText(
        eng::FileUtils::getInstance()->getStringFromFile(ProductCatalog::kFileName), "shipped"));
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(lines.empty()) << lines.front();
    struct Row {
        int type, price;
        const char* name;
    } rows[] = {{1, 10, "buy coins"}, {10, 2, "Gift Pack"}, {11, 6, "Frenzy Mode"},
                {12, 8, "Reef Bomb"}, {13, 2, "Gift Pack"}, {14, 2, "Fish Summon"}};
    std::set<std::string> codes;
    for (const Row& r : rows) {
        Product p;
        ASSERT_TRUE(catalog.find(r.type, p)) << r.type;
        EXPECT_EQ(p.price, r.price);
        EXPECT_EQ(p.name, r.name);
        // Only the coin pack carries coins; a gift's row credits none.
        EXPECT_EQ(p.coins, r.type == 1 ? 1000 : 0);
        if (r.type >= 10)
            codes.insert(p.productCode);
    }
    // A set drops duplicates, so five gifts leave five entries only if no two share a code.
    EXPECT_EQ(codes.size(), 5u);
    Product none;
    EXPECT_FALSE(catalog.find(9, none));
}

// Text that does not parse fails the whole load, whereas a bad row costs at most itself. Type 77
// is dropped, but type 12 keeps its code "12" even though that is logged as not eight digits.
TEST_F(PurchaseFlowTest, DamagedCatalogueRowsAreLoggedAndTheRestKept) {
    ProductCatalog catalog;
    auto& lines = captureLog();
    EXPECT_FALSE(catalog.loadFromText("[1,2", "bad.json"));
    EXPECT_TRUE(catalog.loadFromText(R"({"gifts":[{"type":77},{"type":12,"productCode":"12"},
        {"type":11,"productCode":"12"},"x"]})",
                                     "rows.json"));
    Product p;
    ASSERT_TRUE(catalog.find(12, p));
    EXPECT_EQ(p.productCode, "12");
    EXPECT_EQ(p.price, 8) << "a row without a price keeps the catalogue's";
    EXPECT_FALSE(catalog.find(77, p));
    // All captured lines are joined into one string, so a needle may turn up in any of them and
    // their order does not matter.
    const std::string all = ::testing::PrintToString(lines);
    for (const char* needle : {"bad.json", "type 77", "not eight digits", "used twice", "not an object"})
        EXPECT_NE(all.find(needle), std::string::npos) << needle;
}

// A recognised word beats the run's flags: "decline" wins even with headless and autoplay both
// set. Without a variable a windowed run asks, a headless one declines, and a headless autoplay
// run approves. "yes" is not a recognised word and must not approve anything.
TEST_F(PurchaseFlowTest, TestStoreModeComesFromTheVariableOrTheRun) {
    struct Case {
        const char* variable;
        bool headless, autoplay;
        TestStoreMode want;
    } cases[] = {
        {nullptr, false, false, TestStoreMode::Ask},      {nullptr, true, false, TestStoreMode::Decline},
        {nullptr, true, true, TestStoreMode::Approve},    {"decline", true, true, TestStoreMode::Decline},
        {"approve", true, false, TestStoreMode::Approve}, {"ask", true, false, TestStoreMode::Ask},
        {"yes", true, false, TestStoreMode::Decline},     {"", false, false, TestStoreMode::Ask},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TestStoreLayer::parseMode(c.variable, c.headless, c.autoplay), c.want)
            << (c.variable ? c.variable : "(unset)") << c.headless << c.autoplay;
}

TEST_F(PurchaseFlowTest, TestStoreAsksAndReportsOnlyWhatIsApproved) {
    JavaSide::install(nullptr); // the desktop side, with its store
    TestStoreLayer::setMode(TestStoreMode::Ask);
    EventLog events;
    CommonMsgHandler::sharedMsgHandler()->connect(&events, &EventLog::didGetHttpData);
    const int64_t start = coins();
    Product pack;
    // Expected amounts are taken from the shared catalogue, so a change of the pack's size does
    // not break this test.
    ASSERT_TRUE(ProductCatalog::getInstance()->find(ProductCatalog::CoinPack, pack));

    ProductCatalog::getInstance()->buy(ProductCatalog::CoinPack);
    auto* store = dynamic_cast<TestStoreLayer*>(stage->getChildByTag(TestStoreLayer::kTag));
    // Null here means either no child under the tag or a child of another type.
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getPurchase().coins, pack.coins);
    store->DeclineCallBack();
    // An event sent by mistake would arrive in this frame, which gives the empty check below its
    // meaning.
    frames(1);
    EXPECT_EQ(stage->getChildByTag(TestStoreLayer::kTag), nullptr);
    EXPECT_TRUE(events.seen.empty());

    ProductCatalog::getInstance()->buy(ProductCatalog::CoinPack);
    backKey(); // declines too
    EXPECT_EQ(stage->getChildByTag(TestStoreLayer::kTag), nullptr);
    EXPECT_TRUE(events.seen.empty());

    ProductCatalog::getInstance()->buy(ProductCatalog::CoinPack);
    store = dynamic_cast<TestStoreLayer*>(stage->getChildByTag(TestStoreLayer::kTag));
    ASSERT_NE(store, nullptr);
    store->ApproveCallBack();
    frames(1);
    EXPECT_EQ(events.seen, (std::vector<EventLog::Seen>{{10011, 1, pack.coins}}));
    EXPECT_EQ(coins(), start + pack.coins);

    // The mode counts at the moment of buy(). Both purchases happen before the next frame, and the
    // approved one is still reported although the mode is Decline by then.
    TestStoreLayer::setMode(TestStoreMode::Approve);
    ProductCatalog::getInstance()->buy(ProductCatalog::FishSummon);
    TestStoreLayer::setMode(TestStoreMode::Decline);
    ProductCatalog::getInstance()->buy(ProductCatalog::Passion);
    frames(1);
    EXPECT_EQ(stage->getChildByTag(TestStoreLayer::kTag), nullptr);
    // The coin pack approved earlier and the Fish Summon; the declined purchase adds nothing.
    EXPECT_EQ(events.seen.size(), 2u);
    EXPECT_EQ(events.seen.back(), (EventLog::Seen{10011, 14, 0}));
}

// The player sees what the store answered: the coins of a pack, the gift's name, or the refusal.
TEST_F(PurchaseFlowTest, EveryStoreAnswerShowsALineOverTheScene) {
    JavaSide::install(nullptr); // the desktop side, with its store
    // Returns the text of the notice's first label. The two bracketed answers let a failure tell a
    // missing notice from one without a label.
    auto noticeText = [this]() -> std::string {
        eng::Node* notice = stage->getChildByTag(PurchaseNotice::kTag);
        if (!notice)
            return "(none)";
        for (eng::Node* child : notice->getChildren())
            if (auto* label = dynamic_cast<eng::Label*>(child))
                return label->getString();
        return "(no text)";
    };
    Product pack;
    ASSERT_TRUE(ProductCatalog::getInstance()->find(ProductCatalog::CoinPack, pack));
    struct Case {
        TestStoreMode mode;
        int type;
        std::string want;
    } cases[] = {
        {TestStoreMode::Approve, ProductCatalog::CoinPack, "+" + std::to_string(pack.coins) + " coins"},
        {TestStoreMode::Approve, ProductCatalog::FishSummon, "Fish Summon bought!"},
        {TestStoreMode::Decline, ProductCatalog::CoinPack, "Purchase declined"},
    };
    for (const Case& c : cases) {
        TestStoreLayer::setMode(c.mode);
        ProductCatalog::getInstance()->buy(c.type);
        frames(1);
        EXPECT_EQ(noticeText(), c.want) << c.type;
        // Besides checking that the line leaves, this clears the scene, so the next case cannot
        // read the previous answer.
        frames(150); // the line fades and leaves by itself
        EXPECT_EQ(stage->getChildByTag(PurchaseNotice::kTag), nullptr) << c.type;
    }

    // Declined in the store's own dialog, too.
    TestStoreLayer::setMode(TestStoreMode::Ask);
    ProductCatalog::getInstance()->buy(ProductCatalog::CoinPack);
    auto* store = dynamic_cast<TestStoreLayer*>(stage->getChildByTag(TestStoreLayer::kTag));
    ASSERT_NE(store, nullptr);
    store->DeclineCallBack();
    // No frame has run since the decline, so the notice has to be put up by the callback itself.
    EXPECT_EQ(noticeText(), "Purchase declined");
}

} // namespace

// However the player says no to the test store (its button, the back key), the order is closed as
// declined, the line says so, and a report of that order arriving later is refused.
TEST_F(PurchaseFlowTest, TestStoreDeclineByButtonOrBackKeyClosesTheOrder) {
    JavaSide::install(nullptr); // the desktop side, with its store
    TestStoreLayer::setMode(TestStoreMode::Ask);
    Product pack;
    ASSERT_TRUE(ProductCatalog::getInstance()->find(ProductCatalog::CoinPack, pack));
    for (bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "Decline button");
        // Read anew in each round, so the rounds do not depend on each other's balance.
        const int64_t start = coins();
        ProductCatalog::getInstance()->buy(ProductCatalog::CoinPack);
        auto* store = dynamic_cast<TestStoreLayer*>(stage->getChildByTag(TestStoreLayer::kTag));
        ASSERT_NE(store, nullptr);
        // Depth-first search by node name through the dialog's whole tree. It is a std::function
        // because the lambda has to call itself.
        std::function<eng::Label*(eng::Node*)> priceLine = [&](eng::Node* n) -> eng::Label* {
            for (eng::Node* child : n->getChildren()) {
                if (child->getName() == "price line")
                    return dynamic_cast<eng::Label*>(child);
                if (eng::Label* hit = priceLine(child))
                    return hit;
            }
            return nullptr;
        };
        eng::Label* price = priceLine(store);
        ASSERT_NE(price, nullptr);
        // rfind with position 0 is a starts-with test: the line must begin with the price text and
        // may go on after it.
        EXPECT_EQ(price->getString().rfind(FishPayLayer::priceText(pack.price), 0), 0u) << price->getString();
        // Copied now, because the store dialog is gone once the purchase is declined and the order
        // id is still needed.
        const std::string order = store->getPurchase().order;
        if (byBackKey)
            backKey();
        else
            store->DeclineCallBack();
        frames(1);
        EXPECT_EQ(stage->getChildByTag(TestStoreLayer::kTag), nullptr);
        PendingOrders::Order stored;
        // Declining does not erase the order: it stays on record with its final state, by which a
        // late report can be recognised.
        ASSERT_TRUE(PendingOrders::getInstance()->find(order, stored));
        EXPECT_EQ(stored.state, PendingOrders::State::Declined);
        eng::Node* notice = stage->getChildByTag(PurchaseNotice::kTag);
        ASSERT_NE(notice, nullptr);
        bool saysDeclined = false;
        for (eng::Node* child : notice->getChildren())
            if (auto* label = dynamic_cast<eng::Label*>(child))
                saysDeclined = saysDeclined || label->getString() == PurchaseNotice::declinedText();
        EXPECT_TRUE(saysDeclined);

        // Order, coins, type and price all match what was bought, so the declined state is the
        // only ground for refusing this report.
        BridgeUtils::getInstance()->reportPaid(order.c_str(), pack.coins, ProductCatalog::CoinPack,
                                               pack.price);
        frames(2);
        EXPECT_EQ(coins(), start) << "a declined order is never credited";
        // Lets the notice fade, so the second round finds only the line its own decline puts up.
        frames(150);
    }
}

// MORE asks the phone for its app wall; the desktop has none and says where the button leads.
TEST_F(PurchaseFlowTest, MoreOnTheDesktopSaysItOpensThePhonesStore) {
    JavaSide::install(nullptr); // the desktop side
    // Makes sure the notice found below comes from PlayAd. No frame runs in between, so it must
    // appear during the call.
    EXPECT_EQ(stage->getChildByTag(PurchaseNotice::kTag), nullptr);
    BridgeUtils::getInstance()->PlayAd("AppWall");
    eng::Node* notice = stage->getChildByTag(PurchaseNotice::kTag);
    ASSERT_NE(notice, nullptr);
    std::string said;
    for (eng::Node* child : notice->getChildren())
        if (auto* label = dynamic_cast<eng::Label*>(child))
            said = label->getString();
    EXPECT_EQ(said, localText("more_desktop"));
    // The comparison above would also hold if localText returned the bare key or nothing on both
    // sides; looking for the button's name shows that real text was found.
    EXPECT_NE(said.find("MORE"), std::string::npos) << said;
}
