#include "ArtemisFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>

using namespace artemis;
using namespace artemis_test;

namespace {

// A random mix of creations, component changes, refreshes, removals (also of stale and doubly
// removed entities) and frame starts. After every frame start each system must hold exactly the
// live entities whose components match, and every component of a dead entity must be gone; the
// sanitizer build turns any stale pointer or leak into a failure.
TEST(WorldStress, RandomFramesKeepSystemsAndComponentsConsistent) {
    std::mt19937 rng(20261223);
    Counted::alive = 0;
    auto world = std::make_unique<World>();
    auto* move = world->getSystemManager()->setSystem(new MoveSystem());
    auto* draw = world->getSystemManager()->setSystem(new DrawSystem());
    world->getSystemManager()->initializeAll();

    std::vector<Entity*> live;   // active, not queued for removal
    std::vector<Entity*> doomed; // queued for removal this frame
    std::vector<Entity*> dead;   // removed in an earlier frame (stale references)
    std::set<int> uniqueIds;
    // The group lists as plain bags would keep them (search, then swap with the last), order included.
    std::map<std::string, Bag<Entity*>> groups;
    std::map<Entity*, std::string> groupOf;
    auto setGroup = [&](Entity& e, const std::string& group) {
        if (groupOf.count(&e))
            groups[groupOf[&e]].remove(&e);
        groups[group].add(&e);
        groupOf[&e] = group;
        e.setGroup(group);
    };

    auto addRandom = [&](Entity& e) {
        switch (rng() % 3) {
        case 0:
            e.addComponent(new Position());
            break;
        case 1:
            e.addComponent(new Velocity());
            break;
        default:
            e.addComponent(new SpriteComponent());
            break;
        }
    };
    auto expectMembers = [&](EntitySystem* system, auto matches) {
        std::vector<Entity*> expected;
        for (Entity* e : live)
            if (matches(*e))
                expected.push_back(e);
        for (Entity* e : doomed)
            if (matches(*e))
                expected.push_back(e);
        std::vector<Entity*> actual;
        for (int i = 0; i < system->getActives().getCount(); ++i)
            actual.push_back(system->getActives().get(i));
        std::sort(expected.begin(), expected.end());
        std::sort(actual.begin(), actual.end());
        ASSERT_EQ(actual, expected);
    };

    for (int step = 0; step < 100000; ++step) {
        const unsigned op = rng() % 100;
        if ((op < 30 || live.empty()) && live.size() < 400) {
            Entity& e = world->createEntity();
            ASSERT_TRUE(uniqueIds.insert(e.getUniqueId()).second);
            for (int n = rng() % 4; n > 0; --n)
                addRandom(e);
            if (rng() % 2)
                setGroup(e, rng() % 2 ? "1001" : "net");
            if (rng() % 8 == 0)
                e.setTag("tag" + std::to_string(rng() % 4));
            e.refresh();
            live.push_back(&e);
        } else if (op < 50 && live.size() < 400) {
            Entity& e = *live[rng() % live.size()];
            if (rng() % 2)
                addRandom(e);
            else
                e.removeComponent<Velocity>();
            if (rng() % 4 == 0)
                setGroup(e, rng() % 2 ? "1001" : "dyingnet");
            e.refresh();
        } else if (op < 75 || live.size() >= 400) {
            const size_t i = rng() % live.size();
            Entity* e = live[i];
            e->remove();
            if (rng() % 4 == 0)
                e->remove();
            live.erase(live.begin() + i);
            doomed.push_back(e);
        } else if (op < 78 && !dead.empty()) {
            Entity* stale = dead[rng() % dead.size()];
            // Only objects not yet handed out again are really stale.
            if (!stale->isActive())
                stale->remove();
        } else if (op < 90) {
            Entity& e = *live[rng() % live.size()];
            for (int i = 0; i < e.getComponents().getCount(); ++i)
                ASSERT_NE(e.getComponents().get(i), nullptr);
        } else {
            world->loopStart();
            for (Entity* e : doomed) {
                dead.push_back(e);
                if (groupOf.count(e))
                    groups[groupOf[e]].remove(e);
                groupOf.erase(e);
            }
            doomed.clear();
            dead.erase(std::remove_if(dead.begin(), dead.end(), [](Entity* e) { return e->isActive(); }),
                       dead.end());
            expectMembers(move,
                          [](Entity& e) { return e.getComponent<Position>() && e.getComponent<Velocity>(); });
            expectMembers(draw, [](Entity& e) {
                return e.getComponent<Position>() && e.getComponent<SpriteComponent>();
            });
            for (auto& [name, expected] : groups) {
                Bag<Entity*>* actual = world->getGroupManager()->getEntities(name);
                ASSERT_EQ(actual->getCount(), expected.getCount()) << name;
                for (int i = 0; i < expected.getCount(); ++i)
                    ASSERT_EQ(actual->get(i), expected.get(i)) << name << " #" << i;
            }
            int held = 0;
            for (Entity* e : live)
                held += e->getComponents().getCount();
            ASSERT_EQ(Counted::alive, held);
            ASSERT_EQ(world->getEntityManager()->getEntityCount(), int(live.size()));
            move->process();
            draw->process();
        }
    }
    world.reset();
    EXPECT_EQ(Counted::alive, 0);
}

} // namespace
