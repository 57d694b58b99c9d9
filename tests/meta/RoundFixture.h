#pragma once
// A whole game on the simulated clock, launched on 2026-01-01 (so that is the first day ever): the
// title scene on a chosen local date, loading, then the round,
// with the shipped resources and a scratch save folder. Time passes only through frames(), and the
// player acts through touches queued on the director, as a finger would.
#include <gtest/gtest.h>

#include <string>

#include "../support/HeadlessRound.h"
#include "engine/base/Types.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

class FishGameScene;

class RoundFixture : public testsupport::HeadlessRound {
protected:
    void SetUp() override;
    eng::HostOptions hostOptions() const override;

    /// Noon local time of that date, in milliseconds since the epoch.
    static int64_t localNoon(int year, int month, int day);
    /// Starts the game from the title scene on that date and plays until the round is running.
    FishGameScene* startRoundOn(int year, int month, int day);
    /// Presses START on the title that is running and plays until the round is running.
    FishGameScene* pressStart();
    /// Runs frames of 1/60 s for about `seconds` of game time.
    void play(double seconds);
    /// A finger down and up at `at` (design points), one frame apart.
    void tap(const eng::Vec2& at);
    /// Taps the centre of `node` on screen; fails the test when there is no node.
    void tapNode(eng::Node* node);
    /// The running scene's child of type T (a modal layer, say), or null.
    template <class T> T* onScene() const {
        for (eng::Node* child : director->getRunningScene()->getChildren())
            if (auto* t = dynamic_cast<T*>(child))
                return t;
        return nullptr;
    }
    int key(const char* name) const;
    void setKey(const char* name, int value);
    int64_t coins() const;
    /// Lines of the analytics log so far that contain `text`.
    int analyticsLines(const std::string& text) const;

    FishGameScene* round = nullptr;
};
