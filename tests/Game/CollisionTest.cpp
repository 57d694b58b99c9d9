/*
 * Plays bullets, nets, explosions, the screen bomb and the laser against nearly still fish and
 * checks who is reported, marked or removed. Entities come from EntityFactory and sim.frame()
 * steps them; contacts appear in sim.netHits and sim.bombHits, which runUntil empties after each
 * frame, keeping the net reports in m_seen. A new fish joins the systems in one frame and gets its
 * body in the next, so tests that need fish ready beforehand step twice. The last test checks the
 * debug outlines of the same bodies.
 */
#include <gtest/gtest.h>

#include "SimWorld.h"

#include "Game/FishMath.h"
#include "Game/GLESDebugDraw.h"

#include "artemis/Entity.h"

#include "artemis/GroupManager.h"
#include "engine/render/NullRenderer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"

#include <cmath>

using namespace simtest;

namespace {

// The content is installed once for the suite, while Googletest builds a new fixture, and so a new
// SimWorld and an empty m_seen, for each test.
class Collision : public ::testing::Test {
protected:
    static void SetUpTestSuite() { installContent(); }

    // A fish standing (almost) still at (x, y).
    artemis::Entity* fishAt(float x, float y, int kind = kFish) {
        Fish f;
        f.kind = kind;
        // The factory tags a fish with its serial, so each one gets its own.
        f.serial = ++m_serial;
        // The second point is 1 point away and due in 1,000,000 ms, which makes the speed 0.001
        // points per second: even after two seconds the fish has moved only 0.002 points.
        f.routes = {{x, y, 0}, {x + 1, y, sim.now() + 1000000}};
        return EntityFactory::getInstance()->createFish(f);
    }
    int groupCount(const char* group) { return sim.world.getGroupManager()->getEntities(group)->getCount(); }
    VelocityComponent* vel(artemis::Entity* e) { return e->getComponent<VelocityComponent>(); }
    DataComponent* data(artemis::Entity* e) { return e->getComponent<DataComponent>(); }
    size_t reported(long long owner = 0) {
        auto it = sim.netHits.find(owner);
        return it == sim.netHits.end() ? 0 : it->second.fish.size();
    }
    // Runs frames as the scene does, collecting what the net map reported, until `done` or a limit.
    template <class Done> int runUntil(Done done, int limit = 120) {
        // Returns the number of the frame, from 1, after which `done` first held, or -1 when the
        // limit ran out. A `done` that returns false thus runs exactly `limit` frames, and one
        // that returns true runs a single frame.
        for (int i = 1; i <= limit; ++i) {
            sim.frame();
            for (auto& entry : sim.netHits)
                for (auto& f : entry.second.fish)
                    m_seen[entry.first][f.first] += 1;
            // Clearing here makes each frame's report count once in m_seen. It also means `done`
            // and the caller find both maps empty: they must look at m_seen, and a test that wants
            // bombHits has to step the frames itself.
            sim.netHits.clear();
            sim.bombHits.clear();
            if (done())
                return i;
        }
        return -1;
    }

    SimWorld sim;
    int m_serial = 0;
    std::map<long long, std::map<int, int>> m_seen; // owner -> fish unique id -> times reported
};

} // namespace

TEST(WallBounce, MirrorsTheHeadingInTheWall) {
    struct Case {
        float wall, heading, expected;
    } cases[] = {{180, 60, 120}, {-90, 60, -60}, {0, 120, 60}, {90, -45, 45}, {180, 0, 180}};
    // Each expected heading is 2 * wall + 180 - heading, give or take full turns: wall 180 and
    // heading 60 give 480, which is 120.
    for (const Case& c : cases) {
        const float out = FishMath::bounceAngle(c.wall, c.heading);
        // Cosine and sine are compared instead of degrees, so that 480 and 120 count as equal.
        // Both are needed, as the cosine alone cannot tell 60 from -60.
        EXPECT_NEAR(std::cos(out * FishMath::kPi / 180), std::cos(c.expected * FishMath::kPi / 180), 1e-5);
        EXPECT_NEAR(std::sin(out * FishMath::kPi / 180), std::sin(c.expected * FishMath::kPi / 180), 1e-5);
    }
}

TEST_F(Collision, BulletsBounceOffTheWallsTheyReach) {
    struct Case {
        const char* wall;
        float angle, x, y;
        float after;
    } cases[] = {{"right", 60, 1000, 300, 120},
                 {"top", 60, 600, 500, -60},
                 {"left", 150, 150, 300, 30},
                 {"bottom", -120, 600, 150, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wall);
        const float rad = c.angle * FishMath::kPi / 180;
        // Aim so the bullet leaves the muzzle at (x, y) heading `angle`.
        artemis::Entity* b =
            EntityFactory::getInstance()->createBullet(0, kBattery, c.x + std::cos(rad), c.y + std::sin(rad),
                                                       c.x - 103 * std::cos(rad), c.y - 103 * std::sin(rad));
        const float before = vel(b)->angle; // the direction rule may name 150 degrees -210
        EXPECT_NEAR(std::cos(before * FishMath::kPi / 180), std::cos(rad), 1e-4);
        // The stored angle is compared exactly: it stays as it was until a bounce rewrites it, so
        // the first difference marks the bounce. That is why `before` is read back from the
        // component and not taken from the case.
        const int frames = runUntil([&] { return vel(b)->angle != before; });
        ASSERT_GT(frames, 0);
        EXPECT_NEAR(std::cos(vel(b)->angle * FishMath::kPi / 180), std::cos(c.after * FishMath::kPi / 180),
                    1e-4);
        EXPECT_NEAR(std::sin(vel(b)->angle * FishMath::kPi / 180), std::sin(c.after * FishMath::kPi / 180),
                    1e-4);
        EXPECT_FLOAT_EQ(vel(b)->speed, 600);
        // The removal is carried out in the following frame, so the next case starts without this
        // bullet.
        b->remove();
        sim.frame();
    }
}

TEST_F(Collision, ABulletTouchingTwoFishOpensOneNet) {
    artemis::Entity* a = fishAt(500, 300);
    artemis::Entity* b = fishAt(540, 300);
    // The muzzle is 103 points from the origin, so the bullet starts at x = 523, between the fish
    // at 500 and 540. Their sprites are 100 points wide, so it touches both at once.
    artemis::Entity* bullet = EntityFactory::getInstance()->createBullet(0, kBattery, 900, 300, 420, 300);
    const int frames = runUntil([&] { return groupCount("net") > 0; });
    ASSERT_GT(frames, 0);
    EXPECT_EQ(groupCount("net"), 1);
    EXPECT_EQ(groupCount("dyingnet"), 1);
    sim.frame();
    EXPECT_FALSE(bullet->isActive());
    EXPECT_TRUE(a->isActive());
    EXPECT_TRUE(b->isActive());
    // The extra frame must not open another net: the total is still the one net and the one dying
    // net.
    EXPECT_EQ(groupCount("net") + groupCount("dyingnet"), 2);
}

TEST_F(Collision, ABulletStillHitsAFishAfterASecondAndAHalfInFlight) {
    artemis::Entity* fish = fishAt(1050, 300);
    for (int i = 0; i < 60; ++i)
        sim.frame(); // long enough for an untouched body to fall asleep
    // The bullet starts at 20 + 103 = 123, which is 927 points from the fish's centre. At 10
    // points a frame that is about 93 frames; the shapes meet somewhat earlier, hence the lower
    // bound of 80.
    artemis::Entity* bullet = EntityFactory::getInstance()->createBullet(0, kBattery, 900, 300, 20, 300);
    const int frames = runUntil([&] { return groupCount("net") > 0; }, 200);
    EXPECT_GT(frames, 80);
    EXPECT_TRUE(fish->isActive());
    sim.frame();
    EXPECT_FALSE(bullet->isActive());
}

TEST_F(Collision, ANetReportsEveryFishItTouchesOnceAndGoes) {
    artemis::Entity* fish[3] = {fishAt(500, 300), fishAt(520, 320), fishAt(480, 290)};
    artemis::Entity* far = fishAt(900, 300);
    sim.frame(); // the fish join
    sim.frame(); // and get their bodies
    artemis::Entity* first = EntityFactory::getInstance()->createNet(0, kBattery, 500, 300);
    // Both nets belong to owner 0 and cover the same three fish. Reports are kept by owner and
    // then by fish, so two nets in one step still count each fish once.
    artemis::Entity* second = EntityFactory::getInstance()->createNet(0, kBattery, 505, 300);
    runUntil([&] { return !m_seen.empty(); });
    ASSERT_EQ(m_seen.size(), 1u);
    ASSERT_EQ(m_seen[0].size(), 3u);
    for (artemis::Entity* f : fish)
        EXPECT_EQ(m_seen[0][f->getUniqueId()], 1) << "reported once per frame";
    EXPECT_EQ(m_seen[0].count(far->getUniqueId()), 0u);
    sim.frame();
    EXPECT_FALSE(first->isActive());
    EXPECT_FALSE(second->isActive());
    // Ten single frames, run through runUntil and not sim.frame(), so that any late report would
    // be added to m_seen and push a count above 1.
    for (int i = 0; i < 10; ++i)
        runUntil([] { return true; });
    for (artemis::Entity* f : fish)
        EXPECT_EQ(m_seen[0][f->getUniqueId()], 1) << "a net reports only its first step";
}

TEST_F(Collision, ExplosionsReportTheFishInTheirBandWithTheirCentre) {
    artemis::Entity* inBand = fishAt(700, 100);
    artemis::Entity* outside = fishAt(100, 300);
    sim.frame();
    sim.frame();
    // The explosion covers a quarter of the 1136-point screen, not a circle around the catch: x =
    // 700 lies in the band from 568 to 852. The fish at 700 is therefore hit and the one at 100 is
    // not.
    EntityFactory::getInstance()->createExplosion(0, 77, kExplodingFish, 700, 200);
    KeptSortedMap<int32_t, artemis::Entity*> hit;
    float x = 0, y = 0;
    // The frames are stepped by hand because runUntil clears bombHits before it returns.
    for (int i = 0; i < 5 && hit.empty(); ++i) {
        sim.frame();
        for (auto& entry : sim.bombHits) {
            hit = entry.second.fish;
            x = entry.second.x;
            y = entry.second.y;
        }
        sim.bombHits.clear();
    }
    ASSERT_EQ(hit.size(), 1u);
    EXPECT_EQ(hit.begin()->second, inBand);
    EXPECT_NEAR(x, 700, 0.2f); // the centre x is counted down by dt each tick, like every life
    EXPECT_FLOAT_EQ(y, 200);
    (void)outside;
    sim.frame();
    EXPECT_EQ(groupCount("explosion"), 0);
}

TEST_F(Collision, TheScreenBombMarksFishForTheBombAndGoesAtItsFirstContactAfterItsLife) {
    artemis::Entity* early = fishAt(300, 300);
    sim.frame();
    sim.frame();
    artemis::Entity* bomb = EntityFactory::getInstance()->createScreenBoom(kWidth / 2 + 5, kHeight + 5,
                                                                           kWidth / 2, kHeight / 2 - 100);
    runUntil([&] { return data(early)->mode != 0; }, 10);
    EXPECT_EQ(data(early)->mode, 1);
    EXPECT_EQ(m_seen[0].count(early->getUniqueId()), 1u);

    // 1.5 s later the bomb is still there until a new fish touches it.
    runUntil([] { return false; }, 95);
    ASSERT_TRUE(bomb->isActive());
    // At least 95 frames, or 1.58 s, have passed, so the life that began at 1.5 is below zero. The
    // early fish, already marked, does not end the bomb; the late one does.
    EXPECT_LT(data(bomb)->value1, 0.f);
    artemis::Entity* late = fishAt(800, 400);
    runUntil([&] { return !bomb->isActive(); }, 10);
    EXPECT_FALSE(bomb->isActive());
    EXPECT_EQ(data(late)->mode, 1);
    EXPECT_EQ(m_seen[0].count(late->getUniqueId()), 1u);
}

TEST_F(Collision, TheLaserMarksFishForTheLaser) {
    artemis::Entity* fish = fishAt(568, 400);
    sim.frame();
    sim.frame();
    artemis::Entity* laser = EntityFactory::getInstance()->createEnergyBullet(568, 600, 568, 50);
    runUntil([&] { return data(fish)->mode != 0; }, 10);
    // The laser leaves mode 2 on a fish where the screen bomb leaves 1; both also report it
    // through the net map.
    EXPECT_EQ(data(fish)->mode, 2);
    EXPECT_EQ(m_seen[0].count(fish->getUniqueId()), 1u);
    EXPECT_TRUE(laser->isActive()); // its life of 5 s is not over
}

TEST_F(Collision, DebugOutlinesCoverEveryShapeInItsCategoryColour) {
    fishAt(500, 300);
    EntityFactory::getInstance()->createBullet(0, kBattery, 900, 100, 100, 100);
    sim.frame();
    sim.frame();
    // Attached to the sprites' layer when the systems were initialised.
    EXPECT_FALSE(sim.collision->isDebugDrawShown());
    eng::Director::getInstance()->getEventDispatcher()->dispatchKey(eng::KeyCode::F4, true);
    EXPECT_TRUE(sim.collision->isDebugDrawShown());
    GLESDebugDraw* draw = sim.collision->getDebugDraw();
    draw->collectWorld(*sim.collision->getb2World());
    // Keyed by category bit: 1 for walls, 2 for fish, 4 for bullets. Every segment takes two
    // points, so a batch of 32 points counts as 16.
    std::map<uint16, size_t> segments;
    for (const auto& batch : draw->getBatches())
        for (uint16 cat : {1, 2, 4})
            if (batch.color == GLESDebugDraw::colorForCategory(cat))
                segments[cat] += batch.points.size() / 2;
    EXPECT_EQ(segments[1], 16u); // four wall boxes
    EXPECT_EQ(segments[2], 4u);  // the fish's box from the shape file
    EXPECT_EQ(segments[4], 4u);  // the bullet

    // Shown, the outlines reach the renderer as lines.
    struct LineCounter : eng::NullRenderer {
        int points = 0;
        void backendDrawLines(const eng::Vec2*, int count, const eng::Color4B&) override { points += count; }
    } renderer;
    renderer.setDesignSize(eng::Size(kWidth, kHeight));
    renderer.beginFrame(eng::Color4B(0, 0, 0, 255));
    sim.layer->visit(renderer, eng::AffineTransform::IDENTITY);
    renderer.endFrame();
    // The 24 segments give 48 points; the sprites drawn in the same visit add no lines.
    EXPECT_EQ(renderer.points, 2 * (16 + 4 + 4));

    eng::Director::getInstance()->getEventDispatcher()->dispatchKey(eng::KeyCode::F4, true);
    EXPECT_FALSE(sim.collision->isDebugDrawShown());
}
