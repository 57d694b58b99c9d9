#include "DemoScene.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/render/RendererFactory.h"
#include "engine/render/SdlRenderer.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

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

// Recording frames and rasterising only the last one on demand gives the very same picture.
TEST(DemoScene, RecordedFrameRasterisesToTheSamePixels) {
    std::vector<uint8_t> pictures[2];
    for (int mode = 0; mode < 2; ++mode) {
        Clock::useSimulated(0);
        Director* director = Director::getInstance();
        director->setDesignResolutionSize(960, 640);
        auto renderer = SdlRenderer::createOffscreen(480, 320);
        ASSERT_NE(renderer, nullptr);
        renderer->setRasteriseEveryFrame(mode == 1);
        SdlRenderer* raw = renderer.get();
        director->setRenderer(std::move(renderer));
        Scene* scene = createDemoScene();
        // Each emitter gets a fresh random seed, so the two runs would differ there.
        std::vector<Node*> emitters;
        for (Node* child : scene->getChildren())
            if (dynamic_cast<ParticleSystem*>(child))
                emitters.push_back(child);
        for (Node* e : emitters)
            e->removeFromParent();
        director->runWithScene(scene);
        for (int i = 0; i < 20; ++i)
            director->mainLoop();
        int w = 0, h = 0;
        ASSERT_TRUE(raw->readPixels(pictures[mode], w, h));
        Director::destroyInstance();
        AutoreleasePool::getInstance()->clear();
        Clock::useReal();
    }
    EXPECT_TRUE(pictures[0] == pictures[1]);
}
