#pragma once
// A fresh director per test, on the simulated clock, with a running scene to hang nodes on.
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/TextRasterizer.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Clock::useSimulated(1'700'000'000'000);
        director = eng::Director::getInstance();
        director->setDesignResolutionSize(960, 640);
        scene = eng::Scene::create();
        director->runWithScene(scene);
    }
    void TearDown() override {
        eng::Director::destroyInstance();
        eng::AutoreleasePool::getInstance()->clear();
        eng::Clock::useReal();
        eng::setLogSink(nullptr);
        eng::TextRasterizer::closeFonts(); // a test that drew text opened fonts
    }
    /// Runs frames of `dt` seconds (the simulated clock's frame interval).
    void frames(int n, double dt = 1.0 / 60.0) {
        director->setAnimationInterval(dt);
        for (int i = 0; i < n; ++i)
            director->mainLoop();
    }
    /// Collects log lines from now on.
    std::vector<std::string>& captureLog() {
        eng::setLogSink([this](eng::LogLevel, const std::string& line) { logLines.push_back(line); });
        return logLines;
    }

    eng::Director* director = nullptr;
    eng::Scene* scene = nullptr;
    std::vector<std::string> logLines;
};

/// A node that counts how many of its kind are alive, to prove ownership.
struct CountedNode : eng::Node {
    static int alive;
    CountedNode() { ++alive; }
    ~CountedNode() override { --alive; }
    static CountedNode* create() { return eng::createAutoreleased<CountedNode>(); }
};
