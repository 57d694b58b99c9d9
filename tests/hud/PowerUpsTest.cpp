// The HUD's power-ups pressed as a player presses them: freeze, passion mode, subsidy, the idle
// offer, the paid buttons and the pulse.
#include "HudScene.h"

#include "Game/Components.h"
#include "Game/ConnonLayer.h"
#include "Game/FishGameLayer.h"
#include "Game/RoundStats.h"
#include "artemis/Entity.h"
#include "artemis/GroupManager.h"
#include "artemis/World.h"
#include "data/LocalText.h"
#include "engine/nodes/Label.h"
#include "platform/BridgeUtils.h"
#include "platform/CommonMsgHandler.h"
#include "ui/FishUILayer.h"
#include "ui/LayerOrder.h"
#include "ui/ProductCatalog.h"

#include <functional>

using hudtest::HudScene;
using hudtest::PayDialog;

namespace {

// Shared fixture for the power-up tests. A dialog counts as open when the scene has a PayDialog
// child under its tag, so the tests press HUD buttons and then look dialogs up by tag to see what
// opened.
class PowerUps : public HudScene {
protected:
    FishUILayer* ui() { return game->getUILayer(); }
    // Null both when nothing carries the tag and when the node there is not a PayDialog, so a null
    // result stands for "this offer is not open".
    PayDialog* dialog(int tag) { return dynamic_cast<PayDialog*>(game->getChildByTag(tag)); }
    // Counts the members of group "10010". It also steps the world's loop start, so a call is not
    // a pure read.
    size_t bombs() {
        // Entities made this frame join their group at the next loop start.
        game->getWorld()->loopStart();
        return game->getWorld()->getGroupManager()->getEntities("10010")->getCount();
    }
    /// Presses a HUD button and confirms the dialog it opened (tag), all through touches.
    void buy(const char* button, int tag) {
        tap(hudButton(button));
        // A failed ASSERT leaves only this helper, not the calling test, which then carries on
        // with its own checks.
        ASSERT_NE(dialog(tag), nullptr) << button;
        confirmDialog();
        ASSERT_EQ(dialog(tag), nullptr) << button;
    }
};

// Starts the round one coin below the subsidy's limit of 500. The coins are set before the scene
// exists, so the HUD is built with the low balance.
class LowCoins : public PowerUps {
    void beforeScene() override { player()->coins = 499; }
};

} // namespace

// Tries the freeze with exactly its price and with one coin less. The exact sum buys it and leaves
// 0; one short opens the screen bomb offer instead, and confirming that leaves the coins untouched
// and the round unfrozen.
TEST_F(PowerUps, FreezePriceEdges) {
    const int price = roomOne().screen;
    ASSERT_GT(price, 0);
    struct Case {
        int64_t coins;
        int opens;
        int64_t after;
    } const cases[] = {
        {price, FishUILayer::kFrozenTag, 0},
        {price - 1, FishUILayer::kScreenBombTag, price - 1},
    };
    for (const Case& c : cases) {
        player()->coins = c.coins;
        // The balance was just set by hand, so the ledger has to start from the same figure;
        // otherwise the error checked below would include that jump.
        RoundStats::get().begin(c.coins);
        tap(hudButton("freeze"));
        ASSERT_NE(dialog(c.opens), nullptr) << c.coins;
        confirmDialog();
        EXPECT_EQ(player()->coins, c.after) << c.coins;
        EXPECT_EQ(RoundStats::get().ledgerError(player()->coins), 0) << "the freeze's price is in the ledger";
        EXPECT_EQ(game->cycle().isFrozen(), c.opens == FishUILayer::kFrozenTag) << c.coins;
        // Outlasts the freeze by a second. Without this the second case would still find the round
        // frozen by the first and fail its isFrozen check.
        runFor(roomOne().seconds + 1.0);
    }
    // The statistics are one shared object, so they are put back to their defaults for the tests
    // that follow.
    RoundStats::get() = RoundStats();
}

// Two freezes bought about a second apart each run their own full time d, and the round is held
// while the count is above zero. The count goes 2, then 1 at about first + d, then 0 at about
// first + 1 + d, and only the last step thaws the round.
TEST_F(PowerUps, OverlappingFreezesHoldTheRoundUntilTheLastEnds) {
    player()->coins = 10000;
    const double d = roomOne().seconds;
    // Taken before any purchase, as the figure the HUD must return to once both freezes have
    // cleaned up after themselves.
    const size_t hudChildren = ui()->getChildrenCount();
    const double first = now();
    buy("freeze", FishUILayer::kFrozenTag);
    EXPECT_TRUE(game->cycle().isFrozen());
    runUntil(first + 1.0);
    buy("freeze", FishUILayer::kFrozenTag);
    const double second = now() - 1.0 / 60; // the confirming touch ended a frame ago
    EXPECT_EQ(ui()->getFrozenCount(), 2);
    EXPECT_EQ(player()->coins, 10000 - 2 * roomOne().screen);

    runUntil(first + d + 0.2); // the first overlay has ended
    EXPECT_EQ(ui()->getFrozenCount(), 1);
    EXPECT_TRUE(game->cycle().isFrozen());
    // Looks a tenth of a second before the second freeze ends, then 0.2 s after it, so an end that
    // is early or late by more than that fails.
    runUntil(second + d - 0.1);
    EXPECT_TRUE(game->cycle().isFrozen());
    runUntil(second + d + 0.2);
    EXPECT_EQ(ui()->getFrozenCount(), 0);
    EXPECT_FALSE(game->cycle().isFrozen());
    runFor(2.0);
    EXPECT_EQ(ui()->getChildrenCount(), hudChildren) << "overlays, dials and banners are all gone";
}

// The clock must stand still to the last bit during the freeze and run again afterwards. The first
// wait stops a second short of the freeze's end; the next two seconds carry it about a second
// past.
TEST_F(PowerUps, FreezeStopsTheSpawningClock) {
    player()->coins = 10000;
    runFor(1.0);
    buy("freeze", FishUILayer::kFrozenTag);
    const float before = FishGameScene::fish_collect_time;
    runFor(roomOne().seconds - 1.0);
    EXPECT_FLOAT_EQ(FishGameScene::fish_collect_time, before);
    runFor(2.0);
    EXPECT_GT(FishGameScene::fish_collect_time, before);
}

TEST_F(PowerUps, FrozenFishHoldStillAndSwimOnAfterwards) {
    // Fish positions by entity id, over every kind of the room.
    auto positions = [this] {
        std::map<long long, std::pair<float, float>> out;
        artemis::GroupManager* groups = game->getWorld()->getGroupManager();
        for (int kind : JsonDataUtil::getInstance()->getFishModel()) {
            // The group of a kind may be null, hence the test of the pointer in the loop
            // condition.
            auto* fish = groups->getEntities(std::to_string(kind));
            for (int i = 0; fish && i < fish->getCount(); ++i)
                if (auto* p = fish->get(i)->getComponent<PositionComponent>())
                    out[fish->get(i)->getUniqueId()] = {p->x, p->y};
        }
        return out;
    };
    player()->coins = 10000;
    // Gives the spawner time to put fish in the sea; with none there the comparison below would
    // prove nothing.
    runFor(20);
    buy("freeze", FishUILayer::kFrozenTag);
    runFor(0.5);
    const auto still = positions();
    ASSERT_FALSE(still.empty()) << "fish should be swimming by now";
    // With the half second already run, this samples at about 1.5 s before the freeze ends.
    runFor(roomOne().seconds - 2.0);
    const auto later = positions();
    // Every fish of the first sample must still exist with exactly equal coordinates, so neither
    // drifting nor removal is allowed while frozen. Fish that appear only in the later sample are
    // not looked at.
    for (const auto& [id, at] : still) {
        auto it = later.find(id);
        ASSERT_NE(it, later.end());
        EXPECT_EQ(it->second, at) << "fish " << id << " moved while frozen";
    }
    // Lands about 1.5 s after the freeze's end.
    runFor(3.0);
    const auto after = positions();
    // Fish may leave the sea once it thaws, so missing ids are skipped here and one fish that
    // moved is enough.
    int moved = 0;
    for (const auto& [id, at] : still)
        if (auto it = after.find(id); it != after.end() && it->second != at)
            ++moved;
    EXPECT_GT(moved, 0) << "the sea thaws when the freeze ends";
}

TEST_F(PowerUps, PassionRunsForItsSecondsOncePaid) {
    // Makes the purchase pay out as soon as it is asked for, so passion mode can start from the
    // confirming touch.
    hudpay::setGrantAtOnce(true);
    buy("passion", FishUILayer::kPassionTag);
    ASSERT_EQ(hudpay::sentRequests().size(), 1u);
    EXPECT_EQ(hudpay::sentRequests()[0].type, 11);
    EXPECT_EQ(hudpay::sentRequests()[0].price, 6);
    EXPECT_TRUE(game->getGameLayer()->isPassionMode());
    // Samples half a second before the paid time is up and, after the next wait, half a second
    // after it.
    runFor(roomOne().passionseconds - 0.5);
    EXPECT_TRUE(game->getGameLayer()->isPassionMode());
    runFor(1.0);
    EXPECT_FALSE(game->getGameLayer()->isPassionMode());
}

// Unlike freezes, passion countdowns are not counted: whichever ends first switches the mode off.
// The second purchase at first + d/2 would run until first + 1.5d, yet the mode is already over at
// first + d.
TEST_F(PowerUps, TheFirstOfTwoPassionCountdownsEndsTheMode) {
    hudpay::setGrantAtOnce(true);
    const double d = roomOne().passionseconds;
    const size_t hudChildren = ui()->getChildrenCount();
    const double first = now();
    buy("passion", FishUILayer::kPassionTag);
    runUntil(first + d / 2);
    buy("passion", FishUILayer::kPassionTag);
    ASSERT_TRUE(game->getGameLayer()->isPassionMode());
    runUntil(first + d + 0.5);
    EXPECT_FALSE(game->getGameLayer()->isPassionMode())
        << "the second countdown still runs, the mode is over";
    // Past the end of the second countdown, with two more seconds for its dial and banner to leave
    // the HUD.
    runUntil(first + d * 1.5 + 2.0);
    EXPECT_FALSE(game->getGameLayer()->isPassionMode());
    EXPECT_EQ(ui()->getChildrenCount(), hudChildren) << "both dials and banners are gone";
}

// A paid offer shows the price the purchase then asks for; the coin-priced freeze shows none.
TEST_F(PowerUps, PaidDialogsShowThePriceTheyCharge) {
    struct Case {
        const char* button;
        int tag, type; // type 0: paid in coins
    } const cases[] = {
        {"energy", FishUILayer::kEnergyTag, 13},   {"bomb", FishUILayer::kScreenBombTag, 12},
        {"passion", FishUILayer::kPassionTag, 11}, {"summon", FishUILayer::kSummonTag, 14},
        {"freeze", FishUILayer::kFrozenTag, 0},
    };
    for (const Case& c : cases) {
        tap(hudButton(c.button));
        PayDialog* d = dialog(c.tag);
        ASSERT_NE(d, nullptr) << c.button;
        // The label is found by name; a dialog without one gives null, which is what the
        // coin-priced freeze must show.
        auto* price = dynamic_cast<eng::Label*>(find(d, "price"));
        if (c.type == 0) {
            EXPECT_EQ(price, nullptr) << c.button;
        } else {
            Product product;
            ASSERT_TRUE(ProductCatalog::getInstance()->find(c.type, product));
            ASSERT_NE(price, nullptr) << c.button;
            // The label's text and the dialog's own price are both held against the catalogue, so
            // neither can drift from what is charged.
            EXPECT_EQ(price->getString(), FishPayLayer::priceText(product.price)) << c.button;
            EXPECT_EQ(d->getPrice(), product.price) << c.button;
            // The price line is read between the picture and the button, drawn over neither.
            const eng::Rect line = price->getBoundingBox();
            for (const char* other : {"picture", "pay"}) {
                eng::Node* n = find(d, other);
                ASSERT_NE(n, nullptr) << c.button << " " << other;
                EXPECT_FALSE(line.intersectsRect(n->getBoundingBox()))
                    << c.button << ": price over the " << other;
            }
        }
        // Closes the dialog without buying, so the next case's tap reaches the HUD.
        backKey();
    }
}

// The catalogue is the one source of a price: repriced, every paid dialog shows the new figure and
// its purchase asks the platform for exactly that.
TEST_F(PowerUps, ARepricedCatalogueIsWhatEveryDialogShowsAndCharges) {
    // The catalogue is shared by the whole process, so it is copied here and assigned back after
    // the loop.
    const ProductCatalog saved = *ProductCatalog::getInstance();
    // Each new price differs from the one PaidButtonsSendTheirProducts expects (6, 8, 2 and 2 for
    // types 11 to 14), so a figure fixed in a dialog or in its purchase would show up.
    ASSERT_TRUE(ProductCatalog::getInstance()->loadFromText(
        R"({"gifts": [{"type": 11, "price": 7}, {"type": 12, "price": 9}, {"type": 13, "price": 3},
                      {"type": 14, "price": 5}]})",
        "repriced"));
    const struct Case {
        const char* button;
        int tag, type, price;
    } cases[] = {
        {"energy", FishUILayer::kEnergyTag, 13, 3},
        {"bomb", FishUILayer::kScreenBombTag, 12, 9},
        {"passion", FishUILayer::kPassionTag, 11, 7},
        {"summon", FishUILayer::kSummonTag, 14, 5},
    };
    for (const Case& c : cases) {
        tap(hudButton(c.button));
        PayDialog* d = dialog(c.tag);
        ASSERT_NE(d, nullptr) << c.button;
        EXPECT_EQ(d->getPrice(), c.price) << c.button;
        auto* price = dynamic_cast<eng::Label*>(find(d, "price"));
        ASSERT_NE(price, nullptr) << c.button;
        EXPECT_EQ(price->getString(), FishPayLayer::priceText(c.price)) << c.button;
        confirmDialog();
        ASSERT_FALSE(hudpay::sentRequests().empty());
        // Requests pile up over the loop, so the one just sent is the last.
        EXPECT_EQ(hudpay::sentRequests().back().price, c.price) << c.button;
        EXPECT_EQ(hudpay::sentRequests().back().type, c.type) << c.button;
    }
    *ProductCatalog::getInstance() = saved;
}

// Pins the literal price, type and name of each product, so a change to the shipped figures has to
// be made here as well. Nothing is granted; only the requests are examined.
TEST_F(PowerUps, PaidButtonsSendTheirProducts) {
    struct Case {
        const char* button;
        int tag, price, type;
        const char* name;
    } const cases[] = {
        {"energy", FishUILayer::kEnergyTag, 2, 13, "GiftString"},
        {"bomb", FishUILayer::kScreenBombTag, 8, 12, "ScreenString"},
        {"passion", FishUILayer::kPassionTag, 6, 11, "PassionString"},
        {"summon", FishUILayer::kSummonTag, 2, 14, "FishCollectString"},
    };
    for (const Case& c : cases) {
        buy(c.button, c.tag);
        ASSERT_FALSE(hudpay::sentRequests().empty());
        const hudpay::Request& r = hudpay::sentRequests().back();
        EXPECT_EQ(r.price, c.price) << c.button;
        EXPECT_EQ(r.type, c.type) << c.button;
        // Goods carry no coins; of the requests checked here, only the coin pack below does.
        EXPECT_EQ(r.coins, 0) << c.button;
        EXPECT_EQ(r.code, hudpay::productCode(c.type)) << c.button;
        EXPECT_EQ(r.name, localText(c.name));
        // A search backwards from position 0 can match only at the start, so this is a prefix
        // test; the rest of the order number is left open.
        EXPECT_EQ(r.order.rfind("mall_order", 0), 0u);
    }
    Product pack;
    ASSERT_TRUE(ProductCatalog::getInstance()->find(ProductCatalog::CoinPack, pack));
    tap(hudButton("mall"));
    EXPECT_EQ(hudpay::sentRequests().back().type, 1);
    EXPECT_EQ(hudpay::sentRequests().back().price, pack.price);
    EXPECT_EQ(hudpay::sentRequests().back().coins, pack.coins);
    EXPECT_EQ(hudpay::sentRequests().back().name, "buy coins");
    EXPECT_EQ(game->getLayerStackSize(), 0u) << "the shop button sells without a dialog";
}

// Follows a paid purchase through to its effect: the summon lifts the spawning clock to at least
// 120, and the pack adds exactly its coins.
TEST_F(PowerUps, GrantedGoodsReachTheRound) {
    hudpay::setGrantAtOnce(true);
    buy("summon", FishUILayer::kSummonTag);
    EXPECT_GE(FishGameScene::fish_collect_time, 120.f);
    // Read after the summon, so that only the pack's effect is measured.
    const int64_t coins = player()->coins;
    Product pack;
    ASSERT_TRUE(ProductCatalog::getInstance()->find(ProductCatalog::CoinPack, pack));
    tap(hudButton("mall"));
    EXPECT_EQ(player()->coins, coins + pack.coins);
}

// Goods come only with an order the bridge has just credited: a payment event without one (no
// order, an order never issued, one already paid) grants nothing, whatever its goods type says.
TEST_F(PowerUps, GiftsAreGrantedOnlyForAnOrderTheBridgeJustCredited) {
    PlayerInfo* info = player();
    // Each predicate reads the effect of one product on the running round, which lets one loop
    // check that it is absent before the paid order and present after it.
    const struct Case {
        int type;
        std::function<bool()> granted;
    } cases[] = {
        {ProductCatalog::ScreenBomb, [&] { return bombs() > 0; }},
        {ProductCatalog::EnergyGift, [&] { return game->getGameLayer()->getConnonLayer()->isSuperMode(); }},
        {ProductCatalog::FishSummon, [] { return FishGameScene::fish_collect_time >= 120.f; }},
        {ProductCatalog::Passion, [&] { return game->getGameLayer()->isPassionMode(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Emptied so that super mode, when it appears, comes from the order and not from energy
        // already stored.
        info->Energy = 0;
        for (const char* order : {"", "mall_order1", "mall_order1700000000000"}) {
            auto* event = new BaseHttpObject(BaseHttpObject::CODE_PAY_SUCCESS, 0, c.type, 0);
            event->data = order;
            CommonMsgHandler::sharedMsgHandler()->addHttpEvent(event);
        }
        // The queued events are handled during a frame, so the refusals can be judged only after
        // one has run.
        frame();
        EXPECT_FALSE(c.granted()) << "granted without a paid order";
        // Switched on for this one purchase only; the next case's forged events must again meet a
        // bridge that has credited nothing.
        hudpay::setGrantAtOnce(true);
        const std::string order = hudpay::purchaseProduct(c.type);
        hudpay::setGrantAtOnce(false);
        frame();
        EXPECT_TRUE(c.granted()) << "a paid order grants its goods";
        // The same report again is refused by the bridge, and the scene grants nothing more.
        Product product;
        ASSERT_TRUE(ProductCatalog::getInstance()->find(c.type, product));
        // Counted before the repeated report. The count can reveal a second bomb, whereas the
        // other three predicates are already true and would look the same after a second grant.
        const size_t before = bombs();
        BridgeUtils::getInstance()->reportPaid(order.c_str(), 0, c.type, product.price);
        frame();
        if (c.type == ProductCatalog::ScreenBomb)
            EXPECT_EQ(bombs(), before);
    }
}

// Covers both ways out of a dialog, the back key and its close button; neither may send a request.
TEST_F(PowerUps, ClosingADialogBuysNothing) {
    tap(hudButton("bomb"));
    ASSERT_NE(dialog(FishUILayer::kScreenBombTag), nullptr);
    backKey();
    EXPECT_EQ(dialog(FishUILayer::kScreenBombTag), nullptr);
    tap(hudButton("energy"));
    closeDialog();
    EXPECT_EQ(dialog(FishUILayer::kEnergyTag), nullptr);
    EXPECT_TRUE(hudpay::sentRequests().empty());
}

// The button needs both fewer than 500 coins and an untaken subsidy. The balance goes 499, 500,
// 499 to show the limit itself already hides it, and the last part shows that once taken, a low
// balance no longer brings it back.
TEST_F(LowCoins, SubsidyOncePerDayBelow500) {
    frame();
    eng::Node* dibao = hudButton("dibao");
    ASSERT_NE(dibao, nullptr);
    EXPECT_TRUE(dibao->isVisible()) << "499 coins and the day's subsidy untaken";
    player()->coins = 500;
    frame();
    EXPECT_FALSE(dibao->isVisible());
    player()->coins = 499;
    // The button's visibility follows the balance only when a frame runs, so one is needed after
    // each change.
    frame();
    ASSERT_TRUE(dibao->isVisible());
    RoundStats::get().begin(499);

    tap(dibao);
    // Checked before the dialog is confirmed: the day's mark is stored by the tap itself, so
    // closing the dialog would still use up the subsidy.
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("dibao", 0), 1) << "spent by opening";
    EXPECT_FALSE(dibao->isVisible());
    ASSERT_NE(dialog(FishUILayer::kAssuranceTag), nullptr);
    confirmDialog();
    EXPECT_EQ(player()->coins, 499 + 2000);
    EXPECT_EQ(RoundStats::get().ledgerError(player()->coins), 0) << "the subsidy is in the ledger";
    RoundStats::get() = RoundStats();
    EXPECT_TRUE(hudpay::sentRequests().empty()) << "the subsidy is free";

    player()->coins = 10;
    runFor(1.0);
    EXPECT_FALSE(dibao->isVisible()) << "taken for today";
}

TEST_F(PowerUps, IdleOfferWaitsForOpenDialogs) {
    // Nobody plays: the gift offer comes at 60 s and the idle check looks every 10 s.
    runUntil(61);
    ASSERT_NE(game->getChildByTag(layerorder::kGiftOfferTag), nullptr);
    // Passes the check at 70 s, which finds the player idle but the gift offer in the way.
    runUntil(71);
    EXPECT_EQ(dialog(FishUILayer::kPassionTag), nullptr) << "the gift offer is still open";
    backKey();
    // The blocked check still restarted the idle timer at 70 s: the next chance is a minute on.
    runUntil(131);
    EXPECT_EQ(dialog(FishUILayer::kPassionTag), nullptr);
    // Counted from the restart at 70 s, the check at 130 s sees about 60 s of idling, not yet over
    // a minute; the one at 140 s sees about 70 s and opens the offer.
    runUntil(141);
    EXPECT_NE(dialog(FishUILayer::kPassionTag), nullptr) << "idle for over a minute, nothing open";
}

TEST_F(PowerUps, AnyConfirmationRestartsTheIdleTimer) {
    runFor(30);
    // No frame runs between this call and the reading below, so the idle time must be zero and not
    // merely small.
    ui()->confirmPayBtnClick(nullptr); // a dialog of no known tag
    EXPECT_FLOAT_EQ(CommonGlobal::getInstance()->differ(), 0.f);
}

// A tick comes every 10 s and moves one button on, starting from index 1 and wrapping after 6.
// Tick 1 is index 1 and tick 7 is index 0, which is why the test looks at 10.05 s and again at
// 70.05 s, just after each.
TEST_F(PowerUps, PulseWalksTheButtons) {
    const auto& pulse = ui()->getPulseList();
    ASSERT_EQ(pulse.size(), 7u);
    runFor(10.05);
    EXPECT_GT(pulse[1]->getNumberOfRunningActions(), 0u) << "the first tick pulses the screen bomb";
    EXPECT_EQ(pulse[0]->getNumberOfRunningActions(), 0u);
    runFor(60);
    EXPECT_GT(pulse[0]->getNumberOfRunningActions(), 0u) << "the seventh tick pulses the energy button";
    EXPECT_EQ(pulse[1]->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(pulse[1]->getScale(), 1.f, 1e-3) << "a finished pulse leaves its button as it was";
}
