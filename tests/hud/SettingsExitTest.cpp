// The settings layer (continue, home, recharge, music switch) and the exit layer (leave, keep
// playing, take the gift) opened from the game screen by the settings button and the back key.
#include "HudScene.h"

#include "ui/LayerOrder.h"
#include <fstream>
#include <sstream>

#include "platform/Analytics.h"
#include "ui/FishLoginScene.h"
#include "ui/FishSettingUILayer.h"
#include "ui/GameExitLayer.h"
#include "ui/ProductCatalog.h"

using hudtest::HudScene;

namespace {

// Opens each layer by button or back key, presses what is on it, and checks the effect outside the
// layer: the stored setting, the recorded audio calls, the payment requests sent, the running
// scene or the files written. The settings layer is looked up as the top layer and the exit dialog
// by its tag, so a null from either lookup is how a test sees that it closed.
class Settings : public HudScene {
protected:
    FishSettingUILayer* settings() { return dynamic_cast<FishSettingUILayer*>(game->getTopLayer()); }
    FishSettingUILayer* open() {
        tap(hudButton("setting"));
        return settings();
    }
    // The cast is unchecked: it holds only while the audio engine in use is the recording one.
    eng::NullAudioEngine* audio() {
        return static_cast<eng::NullAudioEngine*>(eng::AudioEngine::getInstance());
    }
};

// Stores 1, the value the switch itself writes for music off (0 is on), so the layer already finds
// it when the test opens it.
class MusicSwitchedOff : public Settings {
    void beforeScene() override { eng::UserDefault::getInstance()->setIntegerForKey("AudioStatus", 1); }
};

class Exit : public HudScene {
protected:
    GameExitLayer* exitLayer() {
        return dynamic_cast<GameExitLayer*>(game->getChildByTag(layerorder::kExitDialogTag));
    }
};

} // namespace

TEST_F(Settings, MusicSwitchPressedTwiceRestoresPictureValueAndMusic) {
    AudioManager::getInstance()->playBackgroundMusic("audio/BGSound1.mp3", true);
    FishSettingUILayer* s = open();
    ASSERT_NE(s, nullptr);
    ZqGameButton* on = s->getMusicOnButton();
    ZqGameButton* off = s->getMusicOffButton();
    ASSERT_TRUE(on && off);
    EXPECT_TRUE(on->isVisible()) << "AudioStatus absent reads as music on";
    EXPECT_FALSE(off->isVisible());

    tap(on);
    EXPECT_FALSE(on->isVisible());
    EXPECT_TRUE(off->isVisible());
    // The default is the opposite of the expected value, here and after the second press, so a key
    // that was never written fails the check.
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("AudioStatus", 0), 1);
    EXPECT_TRUE(audio()->isMusicPaused());

    tap(off);
    EXPECT_TRUE(on->isVisible());
    EXPECT_FALSE(off->isVisible());
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("AudioStatus", 1), 0);
    EXPECT_FALSE(audio()->isMusicPaused());
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
}

TEST_F(Settings, EffectsSwitchSilencesEffectsAndIsKeptAcrossRestarts) {
    FishSettingUILayer* s = open();
    ASSERT_NE(s, nullptr);
    ZqGameButton* on = s->getEffectsOnButton();
    ZqGameButton* off = s->getEffectsOffButton();
    ASSERT_TRUE(on && off);
    EXPECT_TRUE(on->isVisible()) << "effects play unless switched off";
    EXPECT_FALSE(off->isVisible());
    ZqGameButton* musicOn = s->getMusicOnButton();
    ASSERT_NE(musicOn, nullptr);
    EXPECT_LT(on->getBoundingBox().getMaxY(), musicOn->getBoundingBox().getMinY())
        << "under the music switch";
    EXPECT_GT(on->getBoundingBox().getMinY(), 0.f);

    tap(on);
    EXPECT_TRUE(off->isVisible());
    EXPECT_FALSE(AudioManager::getInstance()->isCanPlaySoundEffect());
    EXPECT_EQ(audio()->callCount("stopAllEffects"), 1u) << "what was playing stops too";
    // Forgets the calls made so far, so the next count covers playSound alone.
    audio()->clearCalls();
    AudioManager::getInstance()->playSound("audio/Effect/Silo2.mp3");
    EXPECT_EQ(audio()->callCount("playEffect"), 0u);
    EXPECT_TRUE(AudioManager::getInstance()->isCanPlayBackgroundMusic()) << "the music switch is its own";

    // A restart reads the store back from the writable folder.
    eng::UserDefault::destroyInstance();
    // The open layer was built before the store was dropped. Closing it and opening a new one
    // makes the picture come from the reloaded value, and s must be fetched again because the old
    // layer is gone.
    tap(find(s, "continue_01.png"));
    s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->getEffectsOffButton()->isVisible());
    tap(s->getEffectsOffButton());
    EXPECT_TRUE(AudioManager::getInstance()->isCanPlaySoundEffect());
    AudioManager::getInstance()->playSound("audio/Effect/Silo2.mp3");
    // Counted since clearCalls, so closing, reopening and switching back on added no effect of
    // their own.
    EXPECT_EQ(audio()->callCount("playEffect"), 1u);
}

TEST_F(MusicSwitchedOff, SettingsShowTheMusicOffPicture) {
    FishSettingUILayer* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->getMusicOnButton()->isVisible());
    EXPECT_TRUE(s->getMusicOffButton()->isVisible());
}

TEST_F(Settings, ContinueAndBackKeyCloseWithoutBuying) {
    open();
    tap(find(settings(), "continue_01.png"));
    EXPECT_EQ(settings(), nullptr);
    open();
    ASSERT_NE(settings(), nullptr);
    backKey();
    EXPECT_EQ(settings(), nullptr);
    EXPECT_EQ(game->getLayerStackSize(), 0u);
    EXPECT_TRUE(hudpay::sentRequests().empty());
}

TEST_F(Settings, RechargeSendsTheCoinPackAndCloses) {
    open();
    tap(find(settings(), "recharge_01.png"));
    EXPECT_EQ(settings(), nullptr);
    ASSERT_EQ(hudpay::sentRequests().size(), 1u);
    const hudpay::Request& r = hudpay::sentRequests()[0];
    Product pack;
    // The expected price and coins come from the catalogue, so a changed pack does not break the
    // test.
    ASSERT_TRUE(ProductCatalog::getInstance()->find(ProductCatalog::CoinPack, pack));
    EXPECT_EQ(r.price, pack.price);
    EXPECT_EQ(r.type, 1);
    EXPECT_EQ(r.coins, pack.coins);
    EXPECT_EQ(r.code, "");
    EXPECT_EQ(r.name, "buy coins");
}

TEST_F(Settings, HomeReportsTheRoundsCoinChangeAndGoesToTheTitle) {
    const std::string logFile = Analytics::logFile();
    const int64_t entered = PlayerInfoManager::getInstance()->getEnterGameSceneCoins();
    // The change is counted from the coins held on entering: (entered - 250) - entered = -250.
    player()->coins = entered - 250;
    open();
    tap(find(settings(), "home_01.png"));
    // The running scene is read only after a frame, which lets the scene change take place.
    frame();
    EXPECT_NE(dynamic_cast<FishLoginScene*>(director->getRunningScene()), nullptr);
    std::ifstream in(logFile);
    std::stringstream text;
    text << in.rdbuf();
    // The closing brace ends the number, so -2500 would not match.
    EXPECT_NE(text.str().find("\"item\":\"房间常规金币变化值\",\"count\":-250}"), std::string::npos)
        << text.str();
}

TEST_F(Exit, BackKeyOpensTheExitOfferWhichSellsPackThreeAgainAndAgain) {
    backKey();
    ASSERT_NE(exitLayer(), nullptr);
    eng::Node* take = find(exitLayer(), "take");
    tap(take);
    runFor(0.1);
    tap(take);
    ASSERT_EQ(hudpay::sentRequests().size(), 2u);
    EXPECT_NE(exitLayer(), nullptr) << "the offer stays open";
    // The same row that the offer sells, read from the loaded table to work out the expected
    // request.
    const ShopModel pack = JsonDataUtil::getInstance()->m_shopModelConfig.m_datas[3];
    for (const hudpay::Request& r : hudpay::sentRequests()) {
        EXPECT_EQ(r.price, pack.rmb / 100);
        EXPECT_EQ(r.type, pack.id);
        // The gold text is in units of ten thousand: "5" would give 50000 coins.
        EXPECT_EQ(r.coins, std::atoi(pack.gold.c_str()) * 10000);
        EXPECT_EQ(r.code, std::to_string(pack.chargecode));
    }
    // Two purchases of the same pack must stay apart, so each carries its own order.
    EXPECT_NE(hudpay::sentRequests()[0].order, hudpay::sentRequests()[1].order);
    backKey();
    EXPECT_EQ(exitLayer(), nullptr);
}

TEST_F(Exit, WithoutPackThreeTheRequestIsEmptyAndTheTableUntouched) {
    // A reference, so the erase below changes the live table that the exit layer reads.
    auto& shop = JsonDataUtil::getInstance()->m_shopModelConfig.m_datas;
    shop.erase(3);
    // Counted after the erase. Looking up a missing row with [] would insert an empty one, and the
    // comparison at the end would catch the extra row.
    const size_t rows = shop.size();
    backKey();
    tap(find(exitLayer(), "take"));
    ASSERT_EQ(hudpay::sentRequests().size(), 1u);
    const hudpay::Request& r = hudpay::sentRequests()[0];
    EXPECT_EQ(r.price, 0);
    EXPECT_EQ(r.type, 0);
    EXPECT_EQ(r.coins, 0);
    // A zero charge code is sent as the text "0", unlike the coin pack's request, whose code is
    // empty.
    EXPECT_EQ(r.code, "0");
    EXPECT_EQ(shop.size(), rows);
}

TEST_F(Exit, KeepPlayingClosesAndLeaveGoesToTheTitle) {
    backKey();
    tap(find(exitLayer(), "continue"));
    EXPECT_EQ(exitLayer(), nullptr);
    EXPECT_EQ(director->getRunningScene(), game);
    player()->coins = 4321; // spent since the last save
    backKey();
    tap(find(exitLayer(), "leave"));
    frame();
    EXPECT_NE(dynamic_cast<FishLoginScene*>(director->getRunningScene()), nullptr);
    // Read from disk, because the record in memory holds 4321 whether or not leaving saved it.
    std::ifstream in(PlayerInfoManager::getInstance()->getSavePath());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\"coins\":4321"), std::string::npos) << "leaving saves the record";
}
