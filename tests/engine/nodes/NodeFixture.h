/*
 * Each test gets its own Director: SetUp switches to simulated time, installs a 960 x 640 null
 * renderer and runs an empty scene, and tests then step the main loop and send touches through the
 * helpers.
 */
#pragma once
// A running scene on a null renderer with the simulated clock, torn down after each test.
#include "engine/render/NullRenderer.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

class RunningScene : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Clock::useSimulated(0);
        auto* d = eng::Director::getInstance();
        d->setDesignResolutionSize(960, 640);
        auto renderer = std::make_unique<eng::NullRenderer>(960, 640);
        // Taken before the move, which empties the unique_ptr; the pointer is usable only while
        // the Director keeps this renderer.
        m_renderer = renderer.get();
        d->setRenderer(std::move(renderer));
        m_scene = eng::Scene::create();
        d->runWithScene(m_scene);
    }
    void TearDown() override {
        // The pool is cleared after the Director is gone, so whatever is autoreleased during its
        // destruction does not reach the next test.
        eng::Director::destroyInstance();
        eng::AutoreleasePool::getInstance()->clear();
        eng::Clock::useReal();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            eng::Director::getInstance()->mainLoop();
    }
    void touch(eng::TouchPhase phase, const eng::Vec2& at) {
        eng::Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, 1, at);
    }
    eng::NullRenderer* m_renderer = nullptr;
    eng::Scene* m_scene = nullptr;
};
