/*
 * Pins down two base rules: an autoreleased object lives past a pool drain only if somebody
 * retained it, and concatenated transforms apply the inner one first.
 */
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <gtest/gtest.h>

namespace {

struct Counted : eng::Ref {
    static int alive;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    bool init() { return true; }
};
int Counted::alive = 0;

TEST(Ref, AutoreleasedObjectDiesAtDrainUnlessRetained) {
    auto* kept = eng::createAutoreleased<Counted>();
    auto* dropped = eng::createAutoreleased<Counted>();
    kept->retain();
    ASSERT_EQ(Counted::alive, 2);
    // Draining drops the pool's reference on both objects. Only kept has another, so the count
    // falls from 2 to 1.
    eng::AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(Counted::alive, 1);
    (void)dropped;
    kept->release();
    EXPECT_EQ(Counted::alive, 0);
}

TEST(AffineTransform, ConcatAppliesInnerFirstAndInverseUndoesIt) {
    auto parent = eng::AffineTransform::translation(10, 20);
    eng::AffineTransform scale{2, 0, 0, 3, 0, 0};
    auto world = parent.concat(scale);
    // Scaling first gives (2, 3), then the translation gives (12, 23). The other order would give
    // (22, 63).
    eng::Vec2 p = world.apply({1, 1});
    EXPECT_FLOAT_EQ(p.x, 12);
    EXPECT_FLOAT_EQ(p.y, 23);
    eng::Vec2 back = world.inverse().apply(p);
    EXPECT_NEAR(back.x, 1, 1e-5);
    EXPECT_NEAR(back.y, 1, 1e-5);
}

} // namespace
