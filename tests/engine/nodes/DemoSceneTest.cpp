#include "engine/nodes/DemoScene.h"
#include "engine/render/RendererFactory.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace eng;

// Every kind of drawing node on one screen, drawn by the software renderer with no display; the
// picture lands in the build directory for a look.
TEST(DemoScene, RendersHeadlessToAPicture) {
    Clock::useSimulated(0);
    Director* director = Director::getInstance();
    director->setDesignResolutionSize(960, 640);
    director->setRenderer(createOffscreenRenderer(960, 640));
    ASSERT_NE(director->getRenderer(), nullptr);
    director->runWithScene(createDemoScene());
    for (int i = 0; i < 45; ++i)
        director->mainLoop();
    const RenderStats& stats = director->getRenderer()->getLastFrameStats();
    EXPECT_GT(stats.triangles, 100);
    EXPECT_GT(stats.drawCalls, 5);
    std::string path = std::string(REEFSHOT_BINARY_DIR) + "/demo_scene.png";
    EXPECT_TRUE(director->getRenderer()->saveScreenshot(path));
    EXPECT_TRUE(std::ifstream(path).good());
    Director::destroyInstance();
    Clock::useReal();
}
