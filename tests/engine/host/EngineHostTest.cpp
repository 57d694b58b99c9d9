/*
 * Starts the engine headless through EngineHost and checks what the process-wide services hold
 * afterwards: the Director's view and renderer, the audio engine, the clock and FileUtils. A test
 * fills a HostOptions, starts, and reads those singletons back; the refusal tests check that a
 * failed start leaves no view behind. Because the singletons are shared by the tests of one
 * process, the fixture shuts the host down and destroys FileUtils after each test.
 */
#include "engine/host/EngineHost.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace eng;

namespace {

class EngineHostTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT left the test early, so a started host or a changed resource root
    // does not reach the next test.
    void TearDown() override {
        EngineHost::shutdown();
        FileUtils::destroyInstance();
    }
};

TEST_F(EngineHostTest, HeadlessStartWiresEveryServiceAsAsked) {
    struct Case {
        bool offscreen, drawEveryFrame;
    };
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(testing::Message()
                     << "offscreen " << c.offscreen << " drawEveryFrame " << c.drawEveryFrame);
        HostOptions options;
        options.width = 800;
        options.height = 480;
        options.startMillis = 1'234'000;
        options.offscreen = c.offscreen;
        options.drawEveryFrame = c.drawEveryFrame;
        options.resourceRoot = "/nowhere/res";
        options.writablePath = "/nowhere/save/";
        std::string error;
        ASSERT_TRUE(EngineHost::startHeadless(options, error)) << error;

        Director* director = Director::getInstance();
        ASSERT_NE(director->getView(), nullptr);
        EXPECT_TRUE(director->getView()->isHeadless());
        EXPECT_EQ(director->getView()->getFrameSize().width, 800.f);
        EXPECT_EQ(director->getView()->getFrameSize().height, 480.f);
        ASSERT_NE(director->getRenderer(), nullptr);
        // Only a start without offscreen is expected to give the NullRenderer; the offscreen case
        // is checked just for having a renderer.
        if (!c.offscreen) {
            EXPECT_NE(dynamic_cast<NullRenderer*>(director->getRenderer()), nullptr);
        }
        // Drawing follows drawEveryFrame alone: with offscreen true and drawEveryFrame false it is
        // still expected to be off.
        EXPECT_EQ(director->isDrawingEnabled(), c.drawEveryFrame);
        EXPECT_NE(dynamic_cast<NullAudioEngine*>(AudioEngine::getInstance()), nullptr);
        EXPECT_TRUE(Clock::isSimulated());
        // An exact match is possible because no frame has run since the start, so simulated time
        // has not moved.
        EXPECT_EQ(Clock::nowMillis(), 1'234'000);
        EXPECT_EQ(FileUtils::getInstance()->getResourceRoot(), "/nowhere/res");
        EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), "/nowhere/save/");

        // Shutting down inside the loop gives the next case a clean start and lets the clock's
        // return to real time be checked each round.
        EngineHost::shutdown();
        EXPECT_FALSE(Clock::isSimulated());
    }
}

TEST_F(EngineHostTest, EmptyFileRootsKeepWhatWasSet) {
    // Set before the start, so the default options, which name no roots, have something they could
    // wrongly overwrite.
    FileUtils::getInstance()->setResourceRoot("/kept/res");
    FileUtils::getInstance()->setSearchPaths({"image"});
    std::string error;
    ASSERT_TRUE(EngineHost::startHeadless(HostOptions(), error)) << error;
    EXPECT_EQ(FileUtils::getInstance()->getResourceRoot(), "/kept/res");
    EXPECT_EQ(FileUtils::getInstance()->getSearchPaths(), std::vector<std::string>{"image"});
}

TEST_F(EngineHostTest, RefusedViewStopsTheStartBeforeAnythingDraws) {
    HostOptions options;
    // The wrapper takes ownership of the view and returns null, which destroys that view and
    // counts as a refusal.
    options.wrapView = [](std::unique_ptr<View>) { return std::unique_ptr<View>(); };
    std::string error;
    EXPECT_FALSE(EngineHost::startHeadless(options, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Director::getInstance()->getView(), nullptr);
    EXPECT_EQ(Director::getInstance()->getRenderer(), nullptr);
}

TEST_F(EngineHostTest, WrappedViewIsTheOneTheDirectorRunsThrough) {
    View* made = nullptr;
    HostOptions options;
    options.wrapView = [&made](std::unique_ptr<View> view) {
        // Only the address is noted; ownership goes back to the host with the return.
        made = view.get();
        return view;
    };
    std::string error;
    ASSERT_TRUE(EngineHost::startHeadless(options, error)) << error;
    EXPECT_EQ(Director::getInstance()->getView(), made);
}

// Whatever a running scene and the caches hold is let go, so nothing outlives the program's exit.
TEST_F(EngineHostTest, ShutdownReleasesEveryHoldOnSceneTexturesAndIsSafeToRepeat) {
    std::string error;
    ASSERT_TRUE(EngineHost::startHeadless(HostOptions(), error)) << error;
    std::vector<uint8_t> pixels(16 * 16 * 4, 255);
    Texture2D* texture = Texture2D::createWithPixels(pixels.data(), 16, 16);
    texture->retain(); // our own hold, to read the count once everyone else has let go
    TextureCache::getInstance()->addTexture("held.png", texture);
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(0, 0, 16, 16));
    SpriteFrameCache::getInstance()->addSpriteFrame(frame, "held");
    Scene* scene = Scene::create();
    scene->addChild(Sprite::createWithSpriteFrame(frame));
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->mainLoop();
    // More than our own hold proves that others still keep the texture, so the drop to 1 below
    // means something.
    ASSERT_GT(texture->getReferenceCount(), 1u);

    EngineHost::shutdown();
    EXPECT_EQ(texture->getReferenceCount(), 1u);
    // A second shutdown must not release again: the count would then reach 0 under the test's own
    // hold.
    EngineHost::shutdown();
    EXPECT_EQ(texture->getReferenceCount(), 1u);
    texture->release();
}

TEST_F(EngineHostTest, ScreenSizeOutOfBoundsIsRefusedBeforeAnythingChanges) {
    // Both sides of each width limit are here: 63 and 16385 are refused, 64 and 16384 start. In
    // the first row width times height would overflow an int.
    const struct {
        int width, height;
        bool starts;
    } cases[] = {
        {2147483647, 2147483647, false},
        {16385, 640, false},
        {1136, 0, false},
        {-1136, 640, false},
        {63, 640, false},
        {64, 64, true},
        {16384, 640, true},
    };
    for (const auto& c : cases) {
        FileUtils::getInstance()->setResourceRoot("/before/res");
        HostOptions options;
        options.width = c.width;
        options.height = c.height;
        options.offscreen = false;
        options.resourceRoot = "/after/res";
        std::string error;
        EXPECT_EQ(EngineHost::startHeadless(options, error), c.starts) << c.width << "x" << c.height;
        // The host is not shut down between rows, so the starting sizes must stay last: a refused
        // row after them would find the earlier view and fail the null check.
        if (c.starts)
            continue;
        EXPECT_NE(error.find("outside"), std::string::npos) << error;
        EXPECT_EQ(FileUtils::getInstance()->getResourceRoot(), "/before/res") << c.width << "x" << c.height;
        EXPECT_EQ(Director::getInstance()->getView(), nullptr) << c.width << "x" << c.height;
    }
}

} // namespace
