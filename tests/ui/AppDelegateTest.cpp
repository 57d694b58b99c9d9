#include "../engine/EngineFixture.h"

#include "engine/io/FileUtils.h"
#include "engine/runtime/View.h"
#include "ui/AppDelegate.h"

using namespace eng;

namespace {

class AppDelegateTest : public EngineFixture {
protected:
    void TearDown() override {
        FileUtils::getInstance()->setSearchPaths({});
        EngineFixture::TearDown();

    }
};

TEST_F(AppDelegateTest, LaunchAdaptsToTheScreenAndRunsTheFirstScene) {
    director->setView(std::make_unique<HeadlessView>(Size(1024, 768)));
    director->setAnimationInterval(0.5);
    Scene* before = director->getRunningScene();
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(director->getWinSize(), Size(960, 720));
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_FLOAT_EQ(director->getContentScaleFactor(), 1.f);
    EXPECT_EQ(FileUtils::getInstance()->getSearchPaths(), (std::vector<std::string>{"image", "image/game"}));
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
    app.enterBackground();
    app.enterForeground();
    EXPECT_TRUE(director->isAnimating());
}

} // namespace
