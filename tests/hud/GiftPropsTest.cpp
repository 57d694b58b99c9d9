// The gift offers on the game screen's clock, the free screen bomb, and offers that fall due while
// another dialog is open.
#include "HudScene.h"

#include "artemis/GroupManager.h"
#include "artemis/World.h"
#include "data/LocalText.h"
#include "ui/GamePropGive.h"
#include "ui/GamePropManager.h"
#include "ui/LayerOrder.h"
#include "ui/ProductCatalog.h"

using hudtest::HudScene;
using hudtest::PayDialog;

namespace {

// Gift offers and the free bomb use the same tag on the game scene, so the two lookups tell them
// apart by type. Each gives null when nothing is open and also when the other dialog is.
class GiftProps : public HudScene {
protected:
    bool quietSea() const override { return true; }
    PayDialog* offer() { return dynamic_cast<PayDialog*>(game->getChildByTag(layerorder::kGiftOfferTag)); }
    GamePropGive* freeBomb() {
        return dynamic_cast<GamePropGive*>(game->getChildByTag(layerorder::kGiftOfferTag));
    }
    // Counting is not passive: it starts a world loop so that new entities are included.
    size_t bombs() {
        // Entities made this frame join their group at the next loop start.
        game->getWorld()->loopStart();
        return game->getWorld()->getGroupManager()->getEntities("10010")->getCount();
    }
};

// The flag has to be set in beforeScene(), which SetUp calls before it creates the game scene.
class FreeBombDay : public GiftProps {
    void beforeScene() override { PlayerInfoManager::getInstance()->setGiveScreenGun(true); }
};

} // namespace

// Offers fall due 120 s apart, from 60 s to 540 s, as long as each one is confirmed. The fifth
// sells goods 10 at price 2 again, like the first.
TEST_F(GiftProps, ConfirmingEveryOfferBringsTheNextTwoMinutesLater) {
    struct Due {
        double at;
        int price, goods;
        const char* title;
    } const due[] = {
        {60, 2, 10, "GiftString"},  {180, 8, 12, "ScreenString"}, {300, 6, 11, "PassionString"},
        {420, 2, 13, "GiftString"}, {540, 2, 10, "GiftString"},
    };
    std::vector<double> shownAt;
    for (const Due& d : due) {
        // The player keeps playing (so no idle offer comes) and confirms each offer on the frame
        // it appears.
        while (!offer() && now() < d.at + 1) {
            CommonGlobal::getInstance()->reset();
            frame();
        }
        ASSERT_NE(offer(), nullptr) << "no offer by " << d.at << " s";
        // Noted before confirming, because the tap itself runs two more frames.
        shownAt.push_back(now());
        EXPECT_EQ(offer()->getTitle(), localText(d.title));
        confirmDialog();
        EXPECT_EQ(offer(), nullptr);
        ASSERT_FALSE(hudpay::sentRequests().empty());
        const hudpay::Request& r = hudpay::sentRequests().back();
        EXPECT_EQ(r.price, d.price);
        EXPECT_EQ(r.type, d.goods);
        EXPECT_EQ(r.coins, 0);
        // A search backwards from position 0 can match just at the start, so this tests for the
        // prefix.
        EXPECT_EQ(r.order.rfind("mall_order", 0), 0u) << r.order;
        EXPECT_EQ(r.code, hudpay::productCode(d.goods));
        EXPECT_EQ(r.code.size(), 8u);
    }
    ASSERT_EQ(shownAt.size(), 5u);
    // The tolerance of 0.25 s is 15 frames at 60 frames a second.
    for (size_t i = 0; i < shownAt.size(); ++i)
        EXPECT_NEAR(shownAt[i], due[i].at, 0.25) << "offer " << i;
}

TEST_F(GiftProps, AnOfferShowsAndChargesTheCataloguePriceOfItsGoods) {
    // The catalogue is shared by the whole process, so a copy is kept and put back at the end. The
    // text loaded next raises goods 10 from 2 to 4, and both the dialog and the payment request
    // must follow.
    const ProductCatalog saved = *ProductCatalog::getInstance();
    ASSERT_TRUE(
        ProductCatalog::getInstance()->loadFromText(R"({"gifts": [{"type": 10, "price": 4}]})", "repriced"));
    while (!offer() && now() < 61) {
        CommonGlobal::getInstance()->reset();
        frame();
    }
    ASSERT_NE(offer(), nullptr);
    EXPECT_EQ(offer()->getPrice(), 4);
    confirmDialog();
    ASSERT_FALSE(hudpay::sentRequests().empty());
    EXPECT_EQ(hudpay::sentRequests().back().price, 4);
    EXPECT_EQ(hudpay::sentRequests().back().type, 10);
    *ProductCatalog::getInstance() = saved;
}

// Closing, unlike confirming, sets the offer index back to 0. Running on to 400 s passes 180 s and
// 300 s, when a confirmed cycle would have shown its next offers.
TEST_F(GiftProps, ClosingAnOfferEndsTheCycle) {
    runUntil(61);
    ASSERT_NE(offer(), nullptr);
    closeDialog();
    EXPECT_EQ(offer(), nullptr);
    EXPECT_EQ(game->getPropManager()->getOfferIndex(), 0);
    runUntil(400);
    EXPECT_EQ(offer(), nullptr);
    EXPECT_TRUE(hudpay::sentRequests().empty());
}

// The free bomb opens at 35 s and is still up at 60 s, so the first offer finds its place taken.
// It must not be made up for after the bomb is closed.
TEST_F(FreeBombDay, AnOfferDueUnderTheFreeBombIsDroppedForGood) {
    runUntil(36);
    ASSERT_NE(freeBomb(), nullptr) << "the day's free bomb opens 35 s in";
    runUntil(70); // the first offer fell due at 60 s under it
    ASSERT_NE(freeBomb(), nullptr);
    backKey();
    EXPECT_EQ(freeBomb(), nullptr);
    EXPECT_EQ(bombs(), 0u) << "closing with the back key gives nothing";
    runUntil(300);
    // Looked up by tag without a cast, so a dialog of either type would fail this.
    EXPECT_EQ(game->getChildByTag(layerorder::kGiftOfferTag), nullptr);
    EXPECT_TRUE(hudpay::sentRequests().empty());
}

// The free bomb's button sits where the pay dialog has its own, so the same helper taps it. One
// bomb must appear with no payment request sent.
TEST_F(FreeBombDay, TakingTheFreeBombDropsOneWithoutAPurchase) {
    runUntil(36);
    ASSERT_NE(freeBomb(), nullptr);
    confirmDialog();
    EXPECT_EQ(freeBomb(), nullptr);
    EXPECT_EQ(bombs(), 1u);
    EXPECT_TRUE(hudpay::sentRequests().empty());
}
