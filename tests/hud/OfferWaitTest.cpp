// Timed offers (the day's free bomb, the gift offers, the idle offer) that fall due while another
// layer is open or a finger is down wait for the player instead of stacking on top and taking the
// next click.
#include "HudScene.h"

#include "Game/ConnonLayer.h"
#include "Game/FishGameLayer.h"
#include "ui/CongratulationsLayer.h"
#include "ui/FishSettingUILayer.h"
#include "ui/GamePropGive.h"
#include "ui/LayerOrder.h"
#include "ui/LoginReward.h"

using hudtest::HudScene;
using hudtest::PayDialog;

namespace {

class OfferWait : public HudScene {
protected:
    eng::Node* top() { return game->getTopLayer(); }
    template <class T> T* topAs() { return dynamic_cast<T*>(top()); }
    void keepPlayingUntil(double t) {
        // Shots keep the idle offer away; they are not presses of the screen.
        runUntil(t, [] { CommonGlobal::getInstance()->reset(); });
    }
};

// The first start of a day: the login bonus at 0.2 s, the free bomb due at 35 s, the first gift
// offer at 60 s.
class FirstStartOfDay : public OfferWait {
    void beforeScene() override {
        PlayerInfoManager::getInstance()->setGiveScreenGun(true);
        CommonGlobal::getInstance()->setDayLoginTimes(1);
    }
};

} // namespace

TEST_F(FirstStartOfDay, FreeBombWaitsForTheLoginBonusAndItsPopupToClose) {
    keepPlayingUntil(1);
    ASSERT_NE(topAs<LoginReward>(), nullptr);
    keepPlayingUntil(62); // the free bomb and the first offer both fell due under it
    EXPECT_EQ(game->getLayerStackSize(), 1u);
    EXPECT_EQ(game->getChildByTag(layerorder::kGiftOfferTag), nullptr);
    ASSERT_NE(topAs<LoginReward>(), nullptr);
    tap(topAs<LoginReward>()->claimableBox());
    ASSERT_NE(topAs<CongratulationsLayer>(), nullptr) << "the reward's popup, nothing above it";
    const int64_t coins = player()->coins;
    tap(topAs<CongratulationsLayer>()->getConfirmButton());
    EXPECT_EQ(topAs<CongratulationsLayer>(), nullptr) << "the OK reached the popup";
    EXPECT_EQ(player()->coins, coins) << "the popup's OK pays nothing more";

    keepPlayingUntil(now() + 1);
    ASSERT_NE(topAs<GamePropGive>(), nullptr) << "the free bomb, once the way is clear";
    EXPECT_EQ(game->getLayerStackSize(), 1u);
    // The gift offer found the free bomb (tag 11) open: as always, that ends its cycle.
    confirmDialog();
    keepPlayingUntil(now() + 130);
    EXPECT_EQ(game->getLayerStackSize(), 0u);
    EXPECT_TRUE(hudpay::sentRequests().empty());
}

TEST_F(OfferWait, GiftOfferWaitsBehindTheSettingsDrawerAndItsSwitchStillWorks) {
    keepPlayingUntil(55);
    tap(hudButton("setting"));
    auto* drawer = topAs<FishSettingUILayer>();
    ASSERT_NE(drawer, nullptr);
    keepPlayingUntil(65);
    EXPECT_EQ(top(), drawer) << "no offer over the drawer";
    tap(drawer->getMusicOnButton());
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("AudioStatus", 0), 1);
    tap(find(drawer, "continue_01.png"));
    keepPlayingUntil(now() + 0.5);
    ASSERT_NE(topAs<PayDialog>(), nullptr) << "the offer comes once the drawer is closed";
    EXPECT_EQ(game->getLayerStackSize(), 1u);
}

TEST_F(OfferWait, IdleOfferWaitsForAHeldArrowAndThePressStaysWithTheArrow) {
    keepPlayingUntil(61);
    ASSERT_NE(topAs<PayDialog>(), nullptr);
    closeDialog(); // ends the gift offers; idle from here, so the check at 130 s finds it due
    ConnonLayer* cannon = game->getGameLayer()->getConnonLayer();
    const int index = cannon->getBatteryIndex();
    eng::Node* arrow = cannon->getPrevButton();
    ASSERT_NE(arrow, nullptr);
    const eng::Size s = arrow->getContentSize();
    const eng::Vec2 at = arrow->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
    runUntil(125);
    director->queueTouch(eng::TouchPhase::Began, 7, at);
    runUntil(150); // the player has been idle well over a minute, but is pressing
    EXPECT_EQ(game->getLayerStackSize(), 0u);
    director->queueTouch(eng::TouchPhase::Ended, 7, at);
    frame();
    EXPECT_NE(cannon->getBatteryIndex(), index) << "the release reached the arrow it began on";
    runFor(0.5);
    EXPECT_NE(game->getChildByTag(layerorder::kPassionTag), nullptr)
        << "the idle offer, once the finger is up";
}

TEST_F(OfferWait, APressBegunBeforeADialogOpenedIsNotDeliveredToIt) {
    // A finger on the sea where the dialog's main button will be; the offer cannot open under it.
    const eng::Size win = director->getWinSize();
    const eng::Vec2 at(win.width / 2, win.height / 2 - 130);
    keepPlayingUntil(59);
    director->queueTouch(eng::TouchPhase::Began, 7, at);
    keepPlayingUntil(62);
    EXPECT_EQ(game->getLayerStackSize(), 0u);
    director->queueTouch(eng::TouchPhase::Ended, 7, at);
    keepPlayingUntil(62.5);
    ASSERT_NE(topAs<PayDialog>(), nullptr);
    EXPECT_TRUE(hudpay::sentRequests().empty()) << "the lifted finger bought nothing";
}

TEST_F(OfferWait, OffersThatWaitedOpenInTheOrderTheyFellDue) {
    // Nobody plays: the gift offer falls due at 60 s, the idle offer at the 70 s check, both under
    // the drawer. Once it closes the gift offer, due first, opens; the idle offer then finds it open.
    runUntil(55);
    tap(hudButton("setting"));
    ASSERT_NE(topAs<FishSettingUILayer>(), nullptr);
    runUntil(75);
    EXPECT_EQ(game->getLayerStackSize(), 1u);
    tap(find(topAs<FishSettingUILayer>(), "continue_01.png"));
    runFor(1);
    EXPECT_NE(game->getChildByTag(layerorder::kGiftOfferTag), nullptr) << "the gift offer";
    EXPECT_EQ(game->getChildByTag(layerorder::kPassionTag), nullptr) << "no idle offer on top of it";
    EXPECT_EQ(game->getLayerStackSize(), 1u);
}
