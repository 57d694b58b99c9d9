/*
 * Checks how systems are registered, which entities they hold and when their hooks fire. An entity
 * reaches a system through a queue: a test gives it components and calls refresh(), and the
 * world's next loopStart() lets the matching systems take it or drop it. Replacing a required
 * component skips that queue and drops the entity at once, which a running processing loop has to
 * survive. Hooks are written to a log that take() empties, so a comparison covers just what
 * happened since the last take().
 */
#include "ArtemisFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

using namespace artemis;
using namespace artemis_test;

namespace {

using Log = std::vector<std::string>;

// Counts its live instances, so a test can see whether the manager deleted a system. The base
// destructor is virtual, so the count also falls when the object is deleted through a base
// pointer.
struct Tracked : MoveSystem {
    static inline int alive = 0;
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
};

TEST(SystemManager, SecondSystemOfAClassIsDeletedAndTheFirstReturned) {
    World world;
    SystemManager* systems = world.getSystemManager();
    auto* first = new Tracked();
    EXPECT_EQ(systems->setSystem(first), first);
    // The rejected object is deleted inside setSystem(), which brings the count from 2 back to 1.
    // A caller must go on with the returned pointer, not with the one it passed in.
    EXPECT_EQ(systems->setSystem(new Tracked()), first);
    EXPECT_EQ(Tracked::alive, 1);
    EXPECT_EQ(systems->setSystem(first), first); // the same object again is kept
    EXPECT_EQ(Tracked::alive, 1);
    EXPECT_EQ(systems->getSystems().getCount(), 1);
    EXPECT_EQ(systems->getSystem<Tracked>(), first);
    EXPECT_EQ(systems->getSystem<DrawSystem>(), nullptr);
    EXPECT_EQ(first->getWorld(), &world);
}

TEST(EntitySystem, JoinsWhenTheRequiredComponentsAreAllThere) {
    struct Case {
        bool position, velocity, sprite;
        bool moves, draws;
    };
    const Case cases[] = {
        {true, false, false, false, false},
        {true, true, false, true, false},
        {true, true, true, true, true}, // further components do not keep it out
        {false, true, true, false, false},
    };
    World world;
    auto* move = world.getSystemManager()->setSystem(new MoveSystem());
    auto* draw = world.getSystemManager()->setSystem(new DrawSystem());
    for (const Case& c : cases) {
        Entity& e = world.createEntity();
        if (c.position)
            e.addComponent(new Position());
        if (c.velocity)
            e.addComponent(new Velocity());
        if (c.sprite)
            e.addComponent(new SpriteComponent());
        e.refresh();
        world.loopStart();
        const std::string id = std::to_string(e.getId());
        // A system that took the entity logged one line, such as "+1" for the second case; one
        // that did not logged nothing, so the comparison is false. take() also keeps this entity's
        // lines out of the next case.
        EXPECT_EQ(move->take() == Log{"+" + id}, c.moves) << id;
        EXPECT_EQ(draw->take() == Log{"+" + id}, c.draws) << id;
    }
}

TEST(EntitySystem, LosingARequiredComponentDropsItOnce) {
    World world;
    auto* move = world.getSystemManager()->setSystem(new MoveSystem());
    world.getSystemManager()->initializeAll();
    Entity& e = world.createEntity();
    e.addComponent(new Position());
    e.addComponent(new Velocity());
    e.refresh();
    world.loopStart();
    move->take();

    e.removeComponent<Velocity>();
    move->process(); // still held until the refresh is applied
    e.refresh();
    world.loopStart();
    // A second refresh after the entity has left must not fire the removed hook again, and the
    // process() below has nothing to visit. That leaves one "0" from the first process() and one
    // "-0".
    e.refresh();
    world.loopStart();
    move->process();
    EXPECT_EQ(move->take(), (Log{"0", "-0"}));
    EXPECT_TRUE(e.getSystemBits().none());
}

// Each N makes a class of its own. The manager keeps one system per class, so plain recorders of a
// single class would collapse into one.
template <int N> struct Numbered : Recorder<Position> { using Recorder<Position>::Recorder; };

// The fold over the comma operator registers the systems from left to right, all writing to the
// same log.
template <int... N> void registerNumbered(World& world, Log* log, std::integer_sequence<int, N...>) {
    (world.getSystemManager()->setSystem(new Numbered<N>(log)), ...);
}

TEST(EntitySystem, SystemsPastTheThirtySecondHoldNothingAndHearNothing) {
    World world;
    Log log;
    registerNumbered(world, &log, std::make_integer_sequence<int, 32>());
    Log lateLog;
    auto* late = world.getSystemManager()->setSystem(new Numbered<32>(&lateLog));
    EXPECT_TRUE(late->getSystemBit().none());

    Entity& e = world.createEntity();
    e.addComponent(new Position());
    e.refresh();
    world.loopStart();
    // One "+0" from each of the 32 systems; losing the component below adds one "-0" each, which
    // makes 64. The late system requires the same component, yet its log stays empty.
    EXPECT_EQ(log.size(), 32u);
    e.removeComponent<Position>();
    e.refresh();
    world.loopStart();
    EXPECT_EQ(log.size(), 64u);
    EXPECT_TRUE(lateLog.empty());
    EXPECT_EQ(late->getEntityCount(), 0);
}

// Reads its entity's components in the removed hook, as a render system does to detach a sprite.
class Detacher : public EntityProcessingSystem {
public:
    explicit Detacher(Log* log) : m_log(log) { addComponentType<Position>(); }
    // The mapper needs the system's world, which is not known in the constructor. initializeAll()
    // therefore has to run before the first removed hook uses the mapper.
    void initialize() override { m_positions.init(*getWorld()); }
    void removed(Entity& e) override {
        Position* p = m_positions.get(e);
        m_log->push_back("-" + std::to_string(e.getId()) + (p ? " x=" + std::to_string(int(p->x)) : " none"));
    }
    void processEntity(Entity&) override {}

private:
    Log* m_log;
    ComponentMapper<Position> m_positions;
};

TEST(World, TeardownGivesSystemsTheirRemovedHooksWithComponentsIntact) {
    // Declared outside the inner block so that it outlives the world, whose destruction still
    // writes to it.
    Log log;
    {
        auto world = std::make_unique<World>();
        world->getSystemManager()->setSystem(new Detacher(&log));
        world->getSystemManager()->initializeAll();
        for (int i = 0; i < 3; ++i) {
            Entity& e = world->createEntity();
            auto* p = new Position();
            p->x = float(10 * i);
            e.addComponent(p);
            e.addComponent(new SpriteComponent());
            e.refresh();
        }
        world->loopStart();
        world->getEntity(1)->remove(); // queued, never applied: teardown still drops it once
        world->createEntity().addComponent(new Velocity()); // never refreshed: no hook, but freed
    }
    // Reading x = 0, 10 and 20 in the hooks proves that the components are freed only after the
    // systems have let go. The zero count covers seven components: two on each of the three
    // entities and the lone velocity.
    EXPECT_EQ(log, (Log{"-0 x=0", "-1 x=10", "-2 x=20"}));
    EXPECT_EQ(Counted::alive, 0);
}

// The mapper is bound before any component exists and still sees one added later, without a
// refresh() or loopStart() in between.
TEST(ComponentMapper, FindsTheEntitysComponentOrNull) {
    World world;
    ComponentMapper<Velocity> velocities(world); // before any velocity exists
    Entity& with = world.createEntity();
    Entity& without = world.createEntity();
    EXPECT_EQ(velocities.get(with), nullptr);
    auto* v = new Velocity();
    with.addComponent(v);
    without.addComponent(new Position());
    EXPECT_EQ(velocities.get(with), v);
    EXPECT_EQ(velocities.get(without), nullptr);
    Entity far(&world, 4000); // beyond the bag
    EXPECT_EQ(velocities.get(far), nullptr);
}

} // namespace

namespace {

// Processing the first entity replaces a required component of the last one, which drops it from
// the list at once: the loop must see the shorter list, on either base.
template <typename Base> class Replacer : public Base {
public:
    // The base is a template parameter, so this-> and the template keyword are needed for the
    // compiler to read this as a call of a member template.
    Replacer() { this->template addComponentType<Position>(); }
    void processEntity(Entity& e) override {
        processed.push_back(e.getId());
        if (processed.size() == 1) {
            Entity* last = this->getActives().get(this->getEntityCount() - 1);
            last->addComponent(new Position());
        }
    }
    std::vector<int> processed;
};
class PlainReplacer final : public Replacer<EntityProcessingSystem> {};
class InlineReplacer final : public Replacer<InlineProcessingSystem<InlineReplacer>> {};

template <typename System> class ProcessingLoop : public ::testing::Test {};
using Loops = ::testing::Types<PlainReplacer, InlineReplacer>;
TYPED_TEST_SUITE(ProcessingLoop, Loops);

TYPED_TEST(ProcessingLoop, SeesEntitiesDroppedWhileItRuns) {
    World world;
    auto* system = world.getSystemManager()->setSystem(new TypeParam());
    for (int i = 0; i < 3; ++i) {
        Entity& e = world.createEntity();
        e.addComponent(new Position());
        e.refresh();
    }
    world.loopStart();
    system->process();
    // Three entities joined. While 0 is processed, 2 is dropped and the count falls from 3 to 2,
    // so the loop visits 1 and stops. A loop that kept the starting count would reach for a third
    // slot that is no longer in the list.
    EXPECT_EQ(system->processed, (std::vector<int>{0, 1}));
    EXPECT_EQ(system->getEntityCount(), 2);
}

} // namespace
