// Tests create engine objects the way the game does (autoreleased); the director drains the pool once
// per frame, so without a frame loop the tests drain it after each test instead, and the sanitizer
// build sees what really leaks.
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

namespace {

class DrainPoolListener : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { eng::AutoreleasePool::getInstance()->clear(); }
};

const bool s_poolDrainInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new DrainPoolListener);
    return true;
}();

} // namespace
