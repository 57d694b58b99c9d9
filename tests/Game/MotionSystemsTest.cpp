#include <gtest/gtest.h>

#include "SimWorld.h"

#include "Game/FishMath.h"

#include "artemis/Entity.h"

#include <array>

#include <cmath>

using namespace simtest;

namespace {

class Motion : public ::testing::Test {
protected:
    static void SetUpTestSuite() { installContent(); }

    // A fish whose target is point 1 of `points` (times relative to now, in ms), standing at (x, y)
    // and heading for point 1 at `speed`.
    artemis::Entity* fishOn(const std::vector<std::array<float, 3>>& points, float x, float y, float speed) {
        Fish f;
        f.kind = kFish;
        for (const auto& p : points)
            f.routes.push_back({p[0], p[1], sim.now() + static_cast<int64_t>(p[2])});
        artemis::Entity* e = EntityFactory::getInstance()->createFish(f);
        pos(e)->x = x;
        pos(e)->y = y;
        vel(e)->resetVelocityComponent(speed, FishMath::direction(x, y, points[1][0], points[1][1]));
        return e;
    }
    PositionComponent* pos(artemis::Entity* e) { return e->getComponent<PositionComponent>(); }
    VelocityComponent* vel(artemis::Entity* e) { return e->getComponent<VelocityComponent>(); }
    FishPathComponent* path(artemis::Entity* e) { return e->getComponent<FishPathComponent>(); }

    SimWorld sim;
};

} // namespace

TEST_F(Motion, CornersBetweenLongSegmentsAreTakenOnACurveAtNinetyTwoPercent) {
    // Segments of 100 and 120 points meeting at (100, 300); the fish is 39 points short of the corner.
    artemis::Entity* e = fishOn({{0, 300, 0}, {100, 300, 5000}, {100, 420, 9000}}, 61, 300, 100);
    sim.path->processEntity(*e);
    EXPECT_TRUE(path(e)->inCurve);
    EXPECT_FLOAT_EQ(path(e)->curveDuration, 0.8f); // 80 / speed
    EXPECT_NEAR(vel(e)->speed, 92.f, 1e-4);
    EXPECT_NEAR(vel(e)->angle, 0.f, 1e-4); // the curve starts along the first segment

    // Half-way through the curve the heading is the curve's tangent there.
    eng::Clock::advance(0.4);
    pos(e)->x = 95;
    pos(e)->y = 310;
    sim.path->processEntity(*e);
    EXPECT_NEAR(vel(e)->angle, std::atan2(120.f, 100.f) * 180.f / FishMath::kPi, 1e-3);
    EXPECT_EQ(path(e)->targetIndex, 1);

    // Leaving the corner's 40-point circle moves the target on, and the fish heads for the new one.
    pos(e)->x = 100;
    pos(e)->y = 341;
    sim.path->processEntity(*e);
    EXPECT_FALSE(path(e)->inCurve);
    EXPECT_EQ(path(e)->targetIndex, 2);
    EXPECT_NEAR(vel(e)->angle, 90.f, 1e-3);
}

TEST_F(Motion, ShortSegmentsTurnOnlyOnceThePointIsPassedInEveryMovingAxis) {
    struct Case {
        const char* what;
        float heading; // towards the point
        float x, y;
        bool turns;
    } cases[] = {
        {"short of it in both axes", 45, 75, 280, false},
        {"past in x only", 45, 101, 290, false},
        {"past in y only", 45, 90, 301, false},
        {"past in both", 45, 101, 301, true},
        {"moving along x, past in x", 0, 101, 290, true}, // y is not moving: no condition on it
        {"moving along x, short in x", 0, 99, 310, false},
        {"moving down, past in y", -90, 120, 299, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The next segment is only 30 points long, so the fish turns at the point instead of curving.
        artemis::Entity* e = fishOn({{0, 200, 0}, {100, 300, 5000}, {121.2f, 321.2f, 9000}}, c.x, c.y, 100);
        vel(e)->resetVelocityComponent(100, c.heading);
        sim.path->processEntity(*e);
        EXPECT_FALSE(path(e)->inCurve);
        EXPECT_EQ(path(e)->targetIndex, c.turns ? 2 : 1);
        EXPECT_FLOAT_EQ(vel(e)->speed, 100);
        if (c.turns)
            EXPECT_NEAR(vel(e)->angle, FishMath::direction(c.x, c.y, 121.2f, 321.2f), 1e-3);
        else
            EXPECT_FLOAT_EQ(vel(e)->angle, c.heading);
    }
}

TEST_F(Motion, FishKeepToTheirScheduleAndHurryWhenLate) {
    struct Case {
        const char* what;
        float dueInMs;
        float speed;
    } cases[] = {{"on time", 2000, 100}, {"due now", 0, 300}, {"late", -500, 300}, {"due soon", 500, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        artemis::Entity* e = fishOn({{0, 300, 0}, {400, 300, c.dueInMs}, {800, 300, 9000}}, 200, 300, 10);
        sim.path->processEntity(*e);
        EXPECT_NEAR(vel(e)->speed, c.speed, 1e-3);
        EXPECT_NEAR(vel(e)->angle, 0, 1e-4);
    }
}

TEST_F(Motion, OnTheLastSegmentAFishKeepsItsVelocityUntilItLeavesTheScreen) {
    artemis::Entity* e = fishOn({{900, 300, 0}, {1100, 300, 100}}, 1000, 300, 250);
    sim.frame();
    ASSERT_TRUE(e->isActive());
    EXPECT_FLOAT_EQ(vel(e)->speed, 250); // target index 1 is the last point: no steering
    int frames = 0;
    while (e->isActive() && frames < 600) {
        sim.frame();
        ++frames;
    }
    EXPECT_FALSE(e->isActive());
    // Gone in the first frame it was beyond W + sprite width (1136 + 100): ~236 points at 250 per s.
    EXPECT_NEAR(frames, 236.0 / 250.0 * 60.0, 3);
}

TEST_F(Motion, FishBornFarOffScreenAreRemovedOnTheirSecondFrameOutside) {
    struct Case {
        float x;
        int framesToRemoval; // frames after the one in which it joins the systems
    } cases[] = {{-100, 1}, {-150, 2}};
    for (const Case& c : cases) {
        artemis::Entity* e = fishOn({{c.x, 300, 0}, {c.x - 500, 300, 100000}}, c.x, 300, 1);
        sim.frame(); // joins the systems
        int frames = 0;
        while (e->isActive() && frames < 10) {
            sim.frame();
            ++frames;
        }
        EXPECT_EQ(frames, c.framesToRemoval) << c.x;
    }
}

TEST_F(Motion, NothingIsRemovedAtExactlyTheOuterLimit) {
    artemis::Entity& e = sim.world.createEntity();
    e.addComponent(new PositionComponent(1999, 500));
    e.addComponent(new VelocityComponent(1, 0));
    e.refresh();
    sim.frame(1.f); // joins, moves to 2000
    sim.frame(0.f); // a removal would show here
    EXPECT_TRUE(e.isActive());
    EXPECT_FLOAT_EQ(e.getComponent<PositionComponent>()->x, 2000);
    sim.frame(1.f); // 2001
    sim.frame(0.f);
    EXPECT_FALSE(e.isActive());
}

TEST_F(Motion, AFreezeHoldsFishButNotBulletsAndPushesTheScheduleBack) {
    artemis::Entity* fish = fishOn({{100, 300, 0}, {900, 300, 8000}, {1000, 300, 9000}}, 100, 300, 100);
    const int64_t dueBefore = (*path(fish)->path)[1].time;
    sim.frame();

    sim.movement->setFreezeDuration(5.f);
    sim.movement->restartFreezeTimer();
    sim.path->setFreezeDuration(5.f);
    sim.path->restartFreezeTimer();
    sim.path->setFreeze(true);
    artemis::Entity* bullet = EntityFactory::getInstance()->createBullet(0, kBattery, 500, 600, 500, 50);
    const float fishX = pos(fish)->x;
    sim.frame();
    EXPECT_EQ((*path(fish)->path)[1].time, dueBefore + 5000);
    const float bulletY = pos(bullet)->y;
    sim.frame();
    EXPECT_NEAR(pos(bullet)->y, bulletY + 10, 1e-3); // 600 points per second
    for (int i = 0; i < 60 * 4; ++i)
        sim.frame();
    EXPECT_FLOAT_EQ(pos(fish)->x, fishX);
    EXPECT_EQ((*path(fish)->path)[1].time, dueBefore + 5000); // shifted once only
    for (int i = 0; i < 60 * 2; ++i)
        sim.frame();
    EXPECT_GT(pos(fish)->x, fishX);
}
