/*
 * Checks how a world numbers component types and systems, recycles entity objects, and keeps
 * component lists, groups and tags in step with its entities. loopStart() applies the queued
 * refreshes first and the queued removals after them; until then a removed entity keeps its
 * components and its place in the systems. Replacing a component is different and acts at once.
 * Removed objects are handed out again under their old id, so whatever was recorded about the
 * former entity has to be cleared by then.
 */
#include "ArtemisFixtures.h"

#include <gtest/gtest.h>

#include <memory>

using namespace artemis;
using namespace artemis_test;

namespace {

using Log = std::vector<std::string>;

// The member initializer builds the world before the constructor body runs, so the system can be
// registered there. The system is handed over to the world's manager, and the fixture does not
// delete it.
struct WorldFixture : ::testing::Test {
    WorldFixture() {
        move = world->getSystemManager()->setSystem(new MoveSystem());
        world->getSystemManager()->initializeAll();
    }

    // The refresh is still queued on return: the entity joins the mover system at the next
    // loopStart(), not before.
    Entity& makeMover() {
        Entity& e = world->createEntity();
        e.addComponent(new Position());
        e.addComponent(new Velocity());
        e.refresh();
        return e;
    }

    std::unique_ptr<World> world = std::make_unique<World>();
    MoveSystem* move = nullptr;
};

TEST(ComponentTypes, NumberingStartsAgainInEachWorld) {
    { World reset; } // whatever earlier tests registered is gone now
    {
        World world;
        Entity& e = world.createEntity();
        e.addComponent(new Velocity());
        e.addComponent(new Position());
        // Numbers start at 1 and go out in the order the types are first met, and the bit is 1 <<
        // (id - 1). Velocity gets id 1 and bit 1, Position id 2 and bit 2, so an entity with both
        // has 1 | 2 = 3.
        EXPECT_EQ(ComponentTypeManager::getId<Velocity>(), 1);
        EXPECT_EQ(ComponentTypeManager::getBit<Velocity>(), Bits(1));
        EXPECT_EQ(ComponentTypeManager::getId<Position>(), 2);
        EXPECT_EQ(ComponentTypeManager::getBit<Position>(), Bits(2));
        EXPECT_EQ(e.getTypeBits(), Bits(3));

        // Systems draw their bits from a count of their own: the first gets 1 although two
        // component types are already numbered.
        auto* first = world.getSystemManager()->setSystem(new DrawSystem());
        auto* second = world.getSystemManager()->setSystem(new MoveSystem());
        EXPECT_EQ(first->getSystemBit(), Bits(1));
        EXPECT_EQ(second->getSystemBit(), Bits(2));
    }
    World world;
    world.createEntity().addComponent(new Position());
    // Position was second in the world above but is met first in this one, so it is number 1 here.
    // An id or bit must not be kept from one world to the next.
    EXPECT_EQ(ComponentTypeManager::getId<Position>(), 1);
    EXPECT_EQ(ComponentTypeManager::getBit<Position>(), Bits(1));
    EXPECT_EQ(world.getSystemManager()->setSystem(new MoveSystem())->getSystemBit(), Bits(1));
}

TEST(ComponentTypes, ClassesPastTheThirtySecondGetAnEmptyBit) {
    World world;
    std::vector<ComponentType> types;
    for (int i = 0; i < 34; ++i)
        types.emplace_back();
    // The type at index 31 has id 32 and takes the highest of the 32 bits. Ids go on counting
    // after that, up to 34 for index 33, but without a bit to go with them.
    EXPECT_EQ(types[31].getBit(), Bits(1u << 31));
    EXPECT_TRUE(types[32].getBit().none());
    EXPECT_TRUE(types[33].getBit().none());
    EXPECT_EQ(types[33].getId(), 34);
}

TEST_F(WorldFixture, RemovedIdIsReusedWithAFreshUniqueId) {
    Entity& a = world->createEntity();
    Entity& b = world->createEntity();
    Entity& c = world->createEntity();
    b.remove();
    world->loopStart();
    EXPECT_FALSE(b.isActive());
    Entity& d = world->createEntity();
    // The first three entities had ids and unique ids 0, 1 and 2. The freed id 1 comes back while
    // the unique id moves on to 3, so only the unique id tells the new entity from the old one.
    EXPECT_EQ(d.getId(), 1);
    EXPECT_EQ(d.getUniqueId(), 3);
    EXPECT_TRUE(d.isActive());

    // The most recently removed object comes back first.
    a.remove();
    c.remove();
    world->loopStart();
    EXPECT_EQ(world->createEntity().getId(), 2);
    EXPECT_EQ(world->createEntity().getId(), 0);
    // Both freed ids are taken again by now, so a new one, 3, is opened. The two entities just
    // created used unique ids 4 and 5, which makes this one 6.
    Entity& fresh = world->createEntity();
    EXPECT_EQ(fresh.getId(), 3);
    EXPECT_EQ(fresh.getUniqueId(), 6);

    EntityManager* em = world->getEntityManager();
    EXPECT_EQ(em->getEntityCount(), 4);
    // Reused objects count as creations too: 3 + 1 + 3 = 7, and with 3 removed, 4 remain.
    EXPECT_EQ(em->getTotalCreated(), 7);
    EXPECT_EQ(em->getTotalRemoved(), 3);
}

TEST_F(WorldFixture, RemovingTwiceInAFrameRemovesOnce) {
    Entity& e = makeMover();
    world->loopStart();
    move->take();
    e.remove();
    e.remove();
    world->loopStart();
    EXPECT_EQ(move->take(), (Log{"-0"}));
    EXPECT_EQ(world->getEntityManager()->getTotalRemoved(), 1);
    // Had the object been recycled twice, both creations would get the same one.
    EXPECT_NE(&world->createEntity(), &world->createEntity());
}

TEST_F(WorldFixture, RemovalOfAnEntityAlreadyGoneIsIgnored) {
    Entity& e = makeMover();
    e.remove();
    world->loopStart();
    // The object still exists and waits for reuse, so the call has to notice that it is inactive.
    // Acting on it would count a second removal and offer the object twice, giving both creations
    // below the same address.
    e.remove(); // a stale reference, one frame later
    e.refresh();
    world->loopStart();
    EXPECT_EQ(world->getEntityManager()->getTotalRemoved(), 1);
    EXPECT_EQ(move->getEntityCount(), 0);
    EXPECT_NE(&world->createEntity(), &world->createEntity());
}

TEST_F(WorldFixture, RefreshesApplyBeforeDeletionsOfTheSameFrame) {
    Entity& e = makeMover();
    e.refresh();
    e.remove();
    EXPECT_TRUE(move->take().empty());
    world->loopStart();
    // Refreshed twice, joined once; then the deletion drops it.
    EXPECT_EQ(move->take(), (Log{"+0", "-0"}));
    // Both components were freed in the same loopStart() that fired the removed hook.
    EXPECT_EQ(Counted::alive, 0);
}

// Spawns a mover for every entity it processes and removes the processed one.
class Breeder : public EntityProcessingSystem {
public:
    Breeder() { addComponentType<Position>(); }
    void processEntity(Entity& e) override {
        Entity& child = getWorld()->createEntity();
        child.addComponent(new Position());
        child.addComponent(new Velocity());
        child.refresh();
        e.remove();
        spawned.push_back(child.getId());
    }
    std::vector<int> spawned;
};

TEST_F(WorldFixture, ChangesMadeDuringAFrameTakeEffectAtTheNextLoopStart) {
    auto* breeder = world->getSystemManager()->setSystem(new Breeder());
    makeMover();
    world->loopStart();
    move->take();

    breeder->process();
    // The removed entity is still there, with its components, for the rest of the frame; the new
    // one is not processed yet.
    move->process();
    EXPECT_EQ(move->take(), (Log{"0"}));
    EXPECT_TRUE(world->getEntity(0)->getComponent<Velocity>() != nullptr);

    world->loopStart();
    move->process();
    // Refreshes come first, so child 1 joins before entity 0 leaves, and process() then visits
    // just the child. The child could not get id 0, which is not free until loopStart().
    EXPECT_EQ(move->take(), (Log{"+1", "-0", "1"}));
    EXPECT_EQ(breeder->spawned, (std::vector<int>{1}));
}

TEST_F(WorldFixture, ReplacingAComponentDropsTheEntityAtOnce) {
    Entity& e = makeMover();
    world->loopStart();
    move->take();
    auto* replacement = new Velocity();
    e.addComponent(replacement);
    EXPECT_EQ(move->take(), (Log{"-0"}));
    EXPECT_EQ(Counted::alive, 2); // the old velocity is gone
    EXPECT_EQ(e.getComponent<Velocity>(), replacement);

    // A frame start alone does not bring the entity back. It holds both required components again,
    // but rejoins only after a refresh().
    world->loopStart();
    EXPECT_EQ(move->getEntityCount(), 0);
    e.refresh();
    world->loopStart();
    EXPECT_EQ(move->take(), (Log{"+0"}));
}

TEST_F(WorldFixture, AddingTheHeldComponentAgainKeepsIt) {
    Entity& e = makeMover();
    world->loopStart();
    move->take();
    Velocity* held = e.getComponent<Velocity>();
    // Replacing frees the old component, but here the old and the new one are the same object, and
    // freeing it would leave the entity with a dangling pointer. Nothing changes, so no hook fires
    // either.
    e.addComponent(held);
    EXPECT_EQ(e.getComponent<Velocity>(), held);
    EXPECT_EQ(Counted::alive, 2);
    EXPECT_TRUE(move->take().empty());
}

TEST_F(WorldFixture, ComponentsAreListedByTypeOrder) {
    // The fixture's system registered Position, then Velocity; SpriteComponent is first seen here.
    Entity& e = world->createEntity();
    auto* s = new SpriteComponent();
    auto* v = new Velocity();
    auto* p = new Position();
    e.addComponent(s);
    e.addComponent(v);
    e.addComponent(p);
    ImmutableBag<Component*>& components = e.getComponents();
    ASSERT_EQ(components.getCount(), 3);
    // Position, Velocity and SpriteComponent have numbers 1, 2 and 3 in this world, and the list
    // follows those, not the order of the calls above.
    EXPECT_EQ(components.get(0), p);
    EXPECT_EQ(components.get(1), v);
    EXPECT_EQ(components.get(2), s);

    e.removeComponent<Velocity>();
    EXPECT_EQ(e.getComponent<Velocity>(), nullptr);
    EXPECT_EQ(e.getComponents().getCount(), 2);
    // The bits 1 | 2 | 4 = 7 lose the velocity's 2 and become 5.
    EXPECT_EQ(e.getTypeBits(),
              ComponentTypeManager::getBit<Position>() | ComponentTypeManager::getBit<SpriteComponent>());
}

TEST_F(WorldFixture, GroupsFollowTheirEntities) {
    GroupManager* groups = world->getGroupManager();
    Entity& a = world->createEntity();
    Entity& b = world->createEntity();
    Entity& c = world->createEntity();
    a.setGroup("1001");
    b.setGroup("1001");
    c.setGroup("1001");
    b.setGroup("net"); // one group at a time

    // This is the group's live list, not a copy: its count falls from 2 to 1 below without another
    // lookup.
    Bag<Entity*>* fish = groups->getEntities("1001");
    ASSERT_EQ(fish->getCount(), 2);
    EXPECT_EQ(fish->get(0), &a);
    EXPECT_EQ(fish->get(1), &c);
    EXPECT_EQ(groups->getGroupOf(b), "net");
    EXPECT_TRUE(groups->isInGroup("net", b));
    EXPECT_FALSE(groups->isInGroup("1001", b));

    a.remove();
    world->loopStart();
    EXPECT_EQ(fish->getCount(), 1);
    EXPECT_EQ(fish->get(0), &c);
    // The same object starts a new life here. Had the removal not cleared its group, the new
    // entity would begin as a member of "1001".
    Entity& reused = world->createEntity();
    EXPECT_EQ(&reused, &a);
    EXPECT_FALSE(groups->isGrouped(reused));
    EXPECT_EQ(groups->getGroupOf(reused), "");
}

TEST_F(WorldFixture, UnknownGroupsAndEntitiesAreEmpty) {
    GroupManager* groups = world->getGroupManager();
    Bag<Entity*>* none = groups->getEntities("explosion");
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->isEmpty());
    EXPECT_EQ(groups->getEntities("explosion"), none); // the group exists from now on

    // An id beyond the group table.
    Entity far(world.get(), 500);
    EXPECT_EQ(groups->getGroupOf(far), "");
    EXPECT_FALSE(groups->isGrouped(far));
    groups->remove(far);
}

TEST_F(WorldFixture, TagsNameOneEntityEach) {
    TagManager* tags = world->getTagManager();
    Entity& a = world->createEntity();
    Entity& b = world->createEntity();
    a.setTag("cannon");
    b.setTag("cannon"); // the previous holder is replaced
    EXPECT_EQ(tags->getEntity("cannon"), &b);
    b.setTag("laser"); // an entity keeps one tag
    // Moving b to "laser" frees "cannon" altogether; the tag does not fall back to a, its earlier
    // holder.
    EXPECT_FALSE(tags->isSubscribed("cannon"));
    EXPECT_EQ(tags->getEntity("laser"), &b);
    EXPECT_EQ(tags->getEntity("cannon"), nullptr);

    a.setTag("cannon");
    tags->unSubscribe("cannon");
    EXPECT_EQ(tags->getEntity("cannon"), nullptr);

    b.remove();
    world->loopStart();
    EXPECT_FALSE(tags->isSubscribed("laser"));
}

// Tags come and go with every fish; the entries given back are used again for new names, which
// must find their own entity and nothing of the name before.
TEST_F(WorldFixture, TagsGivenBackNameTheirNextEntity) {
    TagManager* tags = world->getTagManager();
    std::vector<Entity*> live;
    for (int wave = 0; wave < 4; ++wave) {
        for (int i = 0; i < 100; ++i) {
            Entity& e = world->createEntity();
            // The numbers run from 0 to 399 over the four waves, so no name repeats: wave 1 uses
            // 100 to 199 after wave 0 has given back its own.
            e.setTag("a fish with a long name " + std::to_string(wave * 100 + i));
            live.push_back(&e);
        }
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ(tags->getEntity("a fish with a long name " + std::to_string(wave * 100 + i)), live[i]);
        for (Entity* e : live)
            e->remove();
        world->loopStart();
        for (int i = 0; i < 100; ++i)
            EXPECT_FALSE(tags->isSubscribed("a fish with a long name " + std::to_string(wave * 100 + i)));
        // The lookup above pairs the name numbered wave * 100 + i with live[i], so the list has to
        // be empty when a wave starts.
        live.clear();
    }
}

TEST(Entity, ToStringNamesTheId) {
    World world;
    world.createEntity();
    // Ids start at 0, so the second entity is 1. The line break is part of the returned text.
    EXPECT_EQ(world.createEntity().toString(), "Entity[1]\n");
}

} // namespace
