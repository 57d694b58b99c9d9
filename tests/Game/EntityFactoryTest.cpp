/*
 * Checks what EntityFactory puts into each new entity: position, heading and speed worked out from
 * a route or an aim, collision filters, group and tag. These checks read the components straight
 * after creation, without a frame. The later tests step the SimWorld to see animations start, end
 * their entities and pass their actions on to the next one of the kind, and to see the cap on live
 * fish hold and open again.
 */
#include <gtest/gtest.h>

#include "SimWorld.h"

#include "artemis/GroupManager.h"
#include "artemis/TagManager.h"

#include "engine/base/Log.h"
#include "player/CommonGlobal.h"

#include "engine/nodes/Sprite.h"

#include <algorithm>
#include <cmath>
#include <functional>

using namespace simtest;

namespace {

class Factory : public ::testing::Test {
protected:
    static void SetUpTestSuite() { installContent(); }
    EntityFactory* factory() { return EntityFactory::getInstance(); }
    template <class T> T* get(artemis::Entity* e) { return e->getComponent<T>(); }

    // Most tests share the default serial 7; one that looks a fish up by its tag or makes a crowd
    // passes its own.
    Fish fishWith(std::vector<Route> routes, int kind = kFish, int serial = 7) {
        Fish f;
        f.serial = serial;
        f.kind = kind;
        f.routes = std::move(routes);
        return f;
    }
    SimWorld sim;
};

} // namespace

TEST_F(Factory, FishStartAtTheirFirstPointWithTheSpeedThatMakesThemOnTime) {
    const int64_t now = sim.now();
    struct Case {
        const char* what;
        std::vector<Route> routes;
        // Speed is the distance to the second point over the time left until it is due: 200 points
        // in 4 s give 50, and the diagonal of 100 by 100 in 1 s gives 141.42. The first point's
        // time plays no part. When the due time is not in the future, the speed falls back to 100,
        // though the heading still follows the route. With fewer than two points the fish starts
        // at (0, 0) with heading 0.
        float x, y, angle, speed;
    } cases[] = {
        {"200 points due in 4 s", {{0, 100, now}, {200, 100, now + 4000}}, 0, 100, 0, 50},
        {"already due", {{0, 100, now}, {200, 100, now}}, 0, 100, 0, 100},
        {"due in the past", {{0, 100, now}, {0, 300, now - 10}}, 0, 100, 90, 100},
        {"leftwards and down", {{300, 300, 0}, {200, 200, now + 1000}}, 300, 300, -135, 141.42136f},
        {"a single point", {{50, 60, now + 1000}}, 0, 0, 0, 100},
        {"no route", {}, 0, 0, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        artemis::Entity* e = factory()->createFish(fishWith(c.routes));
        EXPECT_FLOAT_EQ(get<PositionComponent>(e)->x, c.x);
        EXPECT_FLOAT_EQ(get<PositionComponent>(e)->y, c.y);
        EXPECT_NEAR(get<VelocityComponent>(e)->angle, c.angle, 1e-3);
        EXPECT_NEAR(get<VelocityComponent>(e)->speed, c.speed, 1e-3);
        // The target is 1 even for routes of no or one point, so an index has to be checked
        // against the path's size before it is used.
        EXPECT_EQ(get<FishPathComponent>(e)->targetIndex, 1);
        EXPECT_EQ(get<FishPathComponent>(e)->path->size(), c.routes.size());
    }
}

TEST_F(Factory, FishAreNamedAndTaggedAndCarryTheirRecord) {
    const int64_t now = sim.now();
    artemis::Entity* e =
        factory()->createFish(fishWith({{0, 100, now}, {200, 100, now + 4000}}, kFish, 4242));
    // The group is named after the kind and the tag after the serial, so a group gathers all fish
    // of a kind while a tag finds one of them.
    EXPECT_EQ(sim.world.getGroupManager()->getGroupOf(*e), "1001");
    EXPECT_EQ(sim.world.getTagManager()->getEntity("4242"), e);
    EXPECT_EQ(get<DataComponent>(e)->serial, 4242);
    EXPECT_EQ(get<DataComponent>(e)->type, kFish);
    EXPECT_EQ(get<CollidableComponent>(e)->shapeName, "fish_1001_01");
    // The sprite points back to its entity, so code that holds only the sprite can reach the fish.
    EXPECT_EQ(get<RenderComponent>(e)->sprite->getUserData(), e);
    EXPECT_EQ((*get<FishPathComponent>(e)->path)[1].time, now + 4000);
    eng::Node* shadow = get<RenderComponent>(e)->sprite->getChildByTag(1024);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getLocalZOrder(), -1);
    EXPECT_EQ(shadow->getOpacity(), 50);
    // The shadow sits 30 points left of and 15 below the middle of the 100 x 40 sprite, at (20,
    // 5), and z order -1 draws it behind the fish.
    EXPECT_FLOAT_EQ(shadow->getPositionX(), 100 / 2 - 30);
    EXPECT_FLOAT_EQ(shadow->getPositionY(), 40 / 2 - 15);
}

TEST_F(Factory, FishStartingBeyondTheSpriteMarginGetASecondFrameOutside) {
    // The fish sprite is 100 x 40; the screen 1136 x 640.
    struct Case {
        // The margin is one whole sprite on each side: x from -100 to 1236, y from -40 to 680. A
        // start exactly on the limit still gets a count of 1, and one point further, as at 1237 or
        // -41, gives 2.
        float x, y;
        int count;
    } cases[] = {{-40, 300, 1}, {-100, 300, 1}, {-150, 300, 2}, {1236, 300, 1}, {1237, 300, 2},
                 {500, -40, 1}, {500, -41, 2},  {500, 680, 1},  {500, 681, 2}};
    for (const Case& c : cases) {
        artemis::Entity* e = factory()->createFish(fishWith({{c.x, c.y, 0}, {c.x + 10, c.y, 0}}));
        EXPECT_EQ(get<BoundaryCheckComponent>(e)->count, c.count) << c.x << "," << c.y;
    }
}

TEST_F(Factory, BulletsLeaveTheMuzzle103PointsOutAlongTheAim) {
    struct Case {
        // With the origin at (480, 50), an aim straight up puts the bullet at y = 50 + 103 = 153,
        // however far away the target is. An aim to the left is stored as -180, not 180.
        float tx, ty, ox, oy, x, y, angle;
    } cases[] = {
        {480, 400, 480, 50, 480, 153, 90}, {880, 50, 480, 50, 583, 50, 0}, {0, 50, 480, 50, 377, 50, -180}};
    for (const Case& c : cases) {
        artemis::Entity* e = factory()->createBullet(0, kBattery, c.tx, c.ty, c.ox, c.oy);
        EXPECT_NEAR(get<PositionComponent>(e)->x, c.x, 1e-3);
        EXPECT_NEAR(get<PositionComponent>(e)->y, c.y, 1e-3);
        EXPECT_NEAR(get<VelocityComponent>(e)->angle, c.angle, 1e-3);
        EXPECT_FLOAT_EQ(get<VelocityComponent>(e)->speed, 600);
        EXPECT_EQ(sim.world.getGroupManager()->getGroupOf(*e), "10001");
        EXPECT_EQ(get<DataComponent>(e)->type, kBattery);
        ASSERT_NE(get<CollidableComponent>(e)->fixtureDef, nullptr);
        EXPECT_EQ(get<CollidableComponent>(e)->fixtureDef->filter.categoryBits, 4);
        // Mask 3 is bits 1 and 2, the walls and the fish. The bullets' own bit 4 is not in it, so
        // they pass through one another.
        EXPECT_EQ(get<CollidableComponent>(e)->fixtureDef->filter.maskBits, 3);
        // Box2D sweeps a body with this flag against other moving bodies too; without it a small
        // shape covering 10 points a frame could jump past a contact.
        EXPECT_TRUE(get<CollidableComponent>(e)->bodyDef->bullet);
    }
}

TEST_F(Factory, ExplosionsCoverTheScreenBandHoldingTheCatch) {
    struct Case {
        float x;
        float centre;
    } cases[] = {{700, 710}, {0, 142}, {567.9f, 426}, {568, 710}, {1135, 994}};
    for (const Case& c : cases) {
        artemis::Entity* e = factory()->createExplosion(0, 55, kExplodingFish, c.x, 123);
        ASSERT_NE(e, nullptr);
        EXPECT_NEAR(get<PositionComponent>(e)->x, c.centre, 1e-3) << c.x;
        EXPECT_FLOAT_EQ(get<PositionComponent>(e)->y, kHeight / 2);
        EXPECT_EQ(get<DataComponent>(e)->type, 55);
        EXPECT_EQ(get<DataComponent>(e)->mode, kExplodingFish);
        // The entity stands at the band's centre, so the place of the catch itself travels in
        // value1 and value2.
        EXPECT_FLOAT_EQ(get<DataComponent>(e)->value1, c.x);
        EXPECT_FLOAT_EQ(get<DataComponent>(e)->value2, 123);
        // A sensor reports contacts without pushing the fish about.
        EXPECT_TRUE(get<CollidableComponent>(e)->fixtureDef->isSensor);
    }
    // A kind that does not explode yields no entity at all, so the group still holds just the five
    // from the cases.
    EXPECT_EQ(factory()->createExplosion(0, 56, kFish, 700, 100), nullptr);
    EXPECT_EQ(sim.world.getGroupManager()->getEntities("explosion")->getCount(), 5);
}

TEST_F(Factory, BombAndLaserCarryTheirKillModeAndLife) {
    artemis::Entity* bomb =
        factory()->createScreenBoom(kWidth / 2 + 5, kHeight + 5, kWidth / 2, kHeight / 2 - 100);
    artemis::Entity* laser = factory()->createEnergyBullet(600, 400, 568, 50);
    for (artemis::Entity* e : {bomb, laser})
        EXPECT_EQ(sim.world.getGroupManager()->getGroupOf(*e), "10010");
    // On the weapon itself mode is 0 for the bomb and 1 for the laser; these are not the marks 1
    // and 2 that they leave on a fish. value1 is the life left, in seconds.
    EXPECT_EQ(get<DataComponent>(bomb)->mode, 0);
    EXPECT_FLOAT_EQ(get<DataComponent>(bomb)->value1, 1.5f);
    EXPECT_FLOAT_EQ(get<VelocityComponent>(bomb)->speed, 0);
    EXPECT_EQ(get<DataComponent>(laser)->mode, 1);
    EXPECT_FLOAT_EQ(get<DataComponent>(laser)->value1, 5.f);
    EXPECT_FLOAT_EQ(get<VelocityComponent>(laser)->speed, 150);
    EXPECT_EQ(get<CollidableComponent>(laser)->fixtureDef->filter.categoryBits, 18);
}

TEST_F(Factory, AShadowPlaysTheSameFramesAsItsFish) {
    const int64_t now = sim.now();
    artemis::Entity* e = factory()->createFish(fishWith({{500, 300, now}, {600, 300, now + 10000}}));
    eng::Sprite* sprite = get<RenderComponent>(e)->sprite;
    auto* shadow = static_cast<eng::Sprite*>(sprite->getChildByTag(1024));
    sim.frame();
    sim.frame();
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(shadow->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(sprite->getParent(), sim.layer);
    EXPECT_TRUE(get<AnimateComponent>(e)->started);
}

// The second entity of each kind plays the actions the first one left behind: they must run from
// their start again and end the entity after the same time.
TEST_F(Factory, NetsAndDyingThingsRemoveThemselvesWhenTheirAnimationEndsAlsoOnKeptActions) {
    // These entities go away when their own actions end, so the actions have to advance with the
    // frames.
    sim.runActions = true;
    struct Case {
        const char* what;
        std::function<artemis::Entity*()> make;
        float seconds;
    } cases[] = {
        {"net", [&] { return factory()->createNet(0, kBattery, 300, 300); }, 0.1f},
        {"dying net", [&] { return factory()->createDyingNet(0, kBattery, 300, 300); }, 0.65f},
        {"dying fish, 4 frames at twice the pace, 5 times",
         [&] {
             return factory()->createDyingFish(kFish, 300, 300, 30, {0.5f, 0.5f});
         },
         4 * (1.33f / 4 * 0.5f) * 5},
        {"dying fish without frames: the fade alone",
         [&] {
             return factory()->createDyingFish(kBigFish, 300, 300, 30, {0.5f, 0.5f});
         },
         1.5f},
    };
    // Holds the actions of the first pass in the order of `cases`; the second pass must get the
    // very same objects back, not equal ones.
    std::vector<eng::Action*> firstRuns;
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<artemis::Entity*> made;
        for (const Case& c : cases) {
            made.push_back(c.make());
            eng::Action* run = get<AnimateComponent>(made.back())->run;
            ASSERT_NE(run, nullptr) << c.what;
            if (pass == 0)
                firstRuns.push_back(run);
            else
                EXPECT_EQ(run, firstRuns[made.size() - 1]) << c.what << ": not played again";
        }
        float elapsed = 0;
        // An entity that never goes keeps -1, which lies outside the tolerance of every case.
        std::vector<float> gone(made.size(), -1.f);
        // 300 frames are 5 s, longer than the longest case at 3.325 s, so everything from the
        // first pass is gone and its actions are free before the second begins.
        for (int frame = 0; frame < 300; ++frame) {
            sim.frame();
            elapsed += 1.f / 60.f;
            for (size_t i = 0; i < made.size(); ++i)
                if (gone[i] < 0 && !made[i]->isActive())
                    gone[i] = elapsed;
        }
        // The 3.5 frames, about 0.058 s, allow for the frames spent on joining the systems and on
        // removal.
        for (size_t i = 0; i < made.size(); ++i)
            EXPECT_NEAR(gone[i], cases[i].seconds, 3.5f / 60.f) << cases[i].what << ", pass " << pass;
    }
}

// A fish taken away mid-swim leaves its swim (and its shadow's) for the next fish of its sheet, which
// must start them afresh; a fish still swimming keeps its own.
TEST_F(Factory, AFishThatWentAwayMidSwimLeavesItsSwimToTheNextFish) {
    sim.runActions = true;
    const int64_t now = sim.now();
    const Fish fish = fishWith({{500, 300, now}, {600, 300, now + 10000}});
    artemis::Entity* first = factory()->createFish(fish);
    eng::Action* swim = get<AnimateComponent>(first)->run;
    sim.frame();
    sim.frame();
    first->remove();
    // The swim becomes free only once this frame has carried out the removal.
    sim.frame();

    // The order matters: `next` takes the one swim left behind, so `beside`, made while that swim
    // is in use, must get another.
    artemis::Entity* next = factory()->createFish(fish);
    artemis::Entity* beside = factory()->createFish(fish);
    EXPECT_EQ(get<AnimateComponent>(next)->run, swim);
    EXPECT_NE(get<AnimateComponent>(beside)->run, swim);
    sim.frame();
    sim.frame();
    for (artemis::Entity* e : {next, beside}) {
        eng::Sprite* sprite = get<RenderComponent>(e)->sprite;
        EXPECT_TRUE(get<AnimateComponent>(e)->started);
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
        EXPECT_EQ(sprite->getChildByTag(1024)->getNumberOfRunningActions(), 1u);
        // A swim taken over must now drive the new fish's sprite and not that of the fish that
        // left.
        EXPECT_EQ(get<AnimateComponent>(e)->run->getTarget(), sprite);
    }
}

namespace {

TEST_F(Factory, TheSeaHoldsAtMostItsCapOfLiveFishAndSaysSoOnce) {
    std::vector<std::string> log;
    eng::setLogSink([&log](eng::LogLevel, const std::string& line) { log.push_back(line); });
    const long long now = CommonGlobal::getInstance()->getServerTime();
    const Fish fish = fishWith({{500, 300, now}, {600, 300, now + 10000}});
    // Two kinds take turns, which shows that the cap counts all fish together and not each kind by
    // itself.
    for (int i = 0; i < EntityFactory::kMaxLiveFish; ++i)
        ASSERT_NE(factory()->createFish(fishWith(fish.routes, i % 2 ? kFish : kBigFish, i)), nullptr) << i;
    // No frame has run yet, so a fish counts from its creation and not from when it joins the
    // systems.
    EXPECT_EQ(factory()->liveFishCount(), EntityFactory::kMaxLiveFish);
    // Two refusals in a row, of which only the first may write to the log.
    EXPECT_EQ(factory()->createFish(fish), nullptr);
    EXPECT_EQ(factory()->createFish(fish), nullptr);
    // The sink writes into the local `log`, which lives only as long as this test.
    eng::setLogSink(nullptr);
    const auto full = [](const std::string& l) { return l.find("sea is full") != std::string::npos; };
    EXPECT_EQ(std::count_if(log.begin(), log.end(), full), 1);

    // Fish that leave make room again.
    sim.frame();
    // The place is free again after the next frame, when the removal has been carried out.
    sim.world.getGroupManager()->getEntities(std::to_string(kFish))->get(0)->remove();
    sim.frame();
    EXPECT_NE(factory()->createFish(fish), nullptr);
}

} // namespace
