#pragma once
// The game's engine started headless, as the desktop's --headless run starts it, on the built
// resources and a scratch writable folder of its own; torn down to a fresh process state after each
// test. Fixtures that play the game derive from it and change what they need in hostOptions().
#include <gtest/gtest.h>

#include <string>

#include "engine/host/EngineHost.h"
#include "engine/runtime/Director.h"

namespace testsupport {

class HeadlessRound : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// The null renderer, drawing every frame, 1136 x 640, the clock at 2023-11-14 22:13:20 UTC.
    virtual eng::HostOptions hostOptions() const;
    /// Runs frames of 1/60 s.
    void frames(int n);

    eng::Director* director = nullptr;
    /// The scratch writable folder, ending in '/'.
    std::string dir;
};

} // namespace testsupport
