/*
 * Calls AppDelegate's launch, background and foreground entry points directly and checks what they
 * leave in the director, the search paths and the files on disk. The director, the settings and
 * the player record are shared by the whole process, so the tests put back or drop what they
 * changed.
 */
#include "../engine/EngineFixture.h"

#include "../Game/ScratchFiles.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/View.h"
#include "player/PlayerInfoManager.h"
#include "player/SaveFileWriter.h"
#include "ui/AppDelegate.h"

using namespace eng;

namespace {

class AppDelegateTest : public EngineFixture {
protected:
    void TearDown() override {
        // The launch sets its search paths on the shared FileUtils, where they would outlast the
        // test.
        FileUtils::getInstance()->setSearchPaths({});
        EngineFixture::TearDown();
    }
};

TEST_F(AppDelegateTest, LaunchAdaptsToTheScreenAndRunsTheFirstScene) {
    director->setView(std::make_unique<HeadlessView>(Size(1024, 768)));
    // A value the launch would not choose, so that the 1/60 checked below must come from the
    // launch.
    director->setAnimationInterval(0.5);
    Scene* before = director->getRunningScene();
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    // The 4:3 shape is kept: 1024 and 768 times 0.9375 give 960 and 720.
    EXPECT_EQ(director->getWinSize(), Size(960, 720));
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_FLOAT_EQ(director->getContentScaleFactor(), 1.f);
    EXPECT_EQ(FileUtils::getInstance()->getSearchPaths(), (std::vector<std::string>{"image", "image/game"}));
    // The scene is compared after one frame has run, not straight after the launch.
    frames(1);
    EXPECT_NE(director->getRunningScene(), before);
}

TEST_F(AppDelegateTest, WithoutADisplayTheLaunchMakesItsOwnView) {
    ASSERT_EQ(director->getView(), nullptr);
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    ASSERT_NE(director->getView(), nullptr);
}

TEST_F(AppDelegateTest, BackgroundStopsTheFrameLoopAndForegroundStartsIt) {
    AppDelegate app;
    app.enterBackground();
    EXPECT_FALSE(director->isAnimating());
    // Entering the background twice is not counted: a single return to the foreground starts the
    // loop again.
    app.enterBackground();
    app.enterForeground();
    EXPECT_TRUE(director->isAnimating());
}

TEST_F(AppDelegateTest, GoingToTheBackgroundSavesTheRecordOnceItWasLoaded) {
    simtest::ScratchDir scratch;
    simtest::LogCapture quiet;
    FileUtils::getInstance()->setWritablePath(scratch.path() + "/");
    // The writable path is changed first, so the settings store created next works in the scratch
    // folder.
    UserDefault::destroyInstance();
    PlayerInfoManager::DesToryUserInfoManager();
    const std::string save = scratch.path() + "/msg/msg.json";
    {
        // Still at the title: there is no record yet, and none may be written over the file.
        AppDelegate app;
        UserDefault::getInstance()->setIntegerForKey("AudioStatus", 1);
        app.enterBackground();
        EXPECT_FALSE(SaveFileWriter::exists(save));
        // A setting changed at the title reaches the disk at once, past the store's coalescing.
        std::string settings;
        ASSERT_TRUE(SaveFileWriter::readWhole(scratch.path() + "/UserDefault.xml", settings));
        EXPECT_NE(settings.find("AudioStatus"), std::string::npos);
    }
    // From here a record exists, so the same call that wrote no save file above must now write
    // one.
    PlayerInfoManager* players = PlayerInfoManager::getInstance();
    players->initPlayerInfo();
    players->getPlayerInfo()->coins = 4321;
    UserDefault::getInstance()->setIntegerForKey("LoginRecv", 1);
    {
        // A new delegate is enough, since the record lives in PlayerInfoManager and not in the
        // delegate.
        AppDelegate app;
        app.enterBackground();
    }
    std::string text;
    ASSERT_TRUE(SaveFileWriter::readWhole(save, text));
    EXPECT_NE(text.find("\"coins\":4321"), std::string::npos);
    ASSERT_TRUE(SaveFileWriter::readWhole(scratch.path() + "/UserDefault.xml", text));
    EXPECT_NE(text.find("LoginRecv"), std::string::npos);
    // Both are dropped while the scratch folder still exists; it is a local and goes when the test
    // returns.
    PlayerInfoManager::DesToryUserInfoManager();
    UserDefault::destroyInstance();
}

} // namespace
