/*
 * Checks in what order touches and keys reach listeners, and who goes on hearing a touch after its
 * first phase. Most tests attach listeners that append their name to the shared vector seen, then
 * feed phases straight into the dispatcher, or queue input on the director and run a frame. The
 * expectations compare the whole recorded sequence, so a surplus call fails a test just as a
 * missing one does. A node has to hang under the running scene before its listener hears a touch.
 */
#include "EngineFixture.h"

#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/Layer.h"

#include <gmock/gmock.h>

using namespace eng;
using ::testing::ElementsAre;

namespace {

class EventDispatcherTest : public EngineFixture {
protected:
    EventDispatcher& events() { return *director->getEventDispatcher(); }

    /// A layer at `z` whose listener records "<name>:<phase>" and claims when `claim` says so.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // Name and claim are captured by value because the callback runs long after listen() has
        // returned. Returning true claims the touch, and only claimers get its later phases.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            seen.push_back(name + ":began");
            return claim;
        };
        // Set for refusing listeners too, so that a move or end delivered to one by mistake would
        // show up in seen.
        l->onTouchMoved = [this, name](Touch*, Event*) { seen.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { seen.push_back(name + ":ended"); };
        events().addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    // The tree keeps the layer alive; the returned pointer is borrowed and good while the layer
    // stays attached.
    Layer* layerAt(int z, Node* parent = nullptr) {
        Layer* l = Layer::create();
        (parent ? parent : scene)->addChild(l, z);
        return l;
    }
    // The three phases share touch id 1, which ties the move and the end to the claim made at
    // began.
    void tap() {
        events().dispatchTouch(TouchPhase::Began, 1, {10, 10});
        events().dispatchTouch(TouchPhase::Moved, 1, {12, 10});
        events().dispatchTouch(TouchPhase::Ended, 1, {12, 10});
    }
    std::vector<std::string> seen;
};

TEST_F(EventDispatcherTest, TopmostNodeFirstAndASwallowingClaimStopsTheRest) {
    Layer* bottom = layerAt(0);
    Layer* top = layerAt(5);
    Layer* middle = layerAt(0); // same z as bottom but added later: drawn above it
    // Registered in an order that differs from front to back (top, middle, bottom), so plain
    // registration order cannot pass.
    listen(bottom, "bottom", true, false);
    listen(top, "top", true, true);
    listen(middle, "middle", true, false);
    tap();
    // The claim of top is swallowed, so middle and bottom do not even get their began.
    EXPECT_THAT(seen, ElementsAre("top:began", "top:moved", "top:ended"));
}

// The delivery order is kept between touches; every change of the tree must still show in it.
TEST_F(EventDispatcherTest, TheTopmostClaimerFollowsEveryChangeOfTheTree) {
    Layer* a = layerAt(1);
    Layer* b = layerAt(2);
    listen(a, "a", true, true);
    listen(b, "b", true, true);
    // Both phases use the same id, so the touch is finished and the next call starts clean. Every
    // listener here claims and swallows, which makes the first entry the topmost one.
    auto first = [&] {
        seen.clear();
        events().dispatchTouch(TouchPhase::Began, 1, {10, 10});
        events().dispatchTouch(TouchPhase::Ended, 1, {10, 10});
        return seen.empty() ? std::string() : seen.front();
    };
    EXPECT_EQ(first(), "b:began");
    a->setLocalZOrder(3);
    EXPECT_EQ(first(), "a:began") << "reordered above";
    Layer* holder = layerAt(0);
    // Keeps a alive while it has no parent. Its listener, added once at the start, has to work
    // again under the new parent.
    a->retain();
    a->removeFromParentAndCleanup(false);
    holder->addChild(a, 0);
    a->release();
    // Holder's 0 is weighed against b's 2, whatever order a had before the move.
    EXPECT_EQ(first(), "b:began") << "moved under a lower parent";
    Layer* c = layerAt(9);
    listen(c, "c", true, true);
    EXPECT_EQ(first(), "c:began") << "a new listener on top";
    c->removeFromParent();
    // Raises a without touching it: a stays at 0 inside holder, but holder's 5 now beats b's 2.
    holder->setLocalZOrder(5);
    EXPECT_EQ(first(), "a:began") << "the parent raised";
}

TEST_F(EventDispatcherTest, WithoutSwallowingEveryClaimerGetsTheTouchAndRefusersGetNoMoves) {
    Layer* a = layerAt(2);
    Layer* b = layerAt(1);
    Layer* c = layerAt(0);
    listen(a, "a", true, false);
    listen(b, "b", false, false);
    listen(c, "c", true, false);
    tap();
    // Phases go out one after another to all remaining claimers, front to back. b returned false,
    // so it appears for began alone.
    EXPECT_THAT(seen,
                ElementsAre("a:began", "b:began", "c:began", "a:moved", "c:moved", "a:ended", "c:ended"));
}

TEST_F(EventDispatcherTest, ChildrenBelowZeroAreBehindTheirParent) {
    Layer* parent = layerAt(0);
    Layer* behind = layerAt(-1, parent);
    Layer* infront = layerAt(1, parent);
    // All three refuse, which lets began walk the whole order: the reverse of drawing, where the
    // child at -1 is drawn before its parent.
    listen(behind, "behind", false, false);
    listen(parent, "parent", false, false);
    listen(infront, "front", false, false);
    events().dispatchTouch(TouchPhase::Began, 1, {0, 0});
    EXPECT_THAT(seen, ElementsAre("front:began", "parent:began", "behind:began"));
}

TEST_F(EventDispatcherTest, FixedPrioritiesWrapTheSceneGraph) {
    Layer* layer = layerAt(0);
    listen(layer, "graph", false, false);
    // Lower numbers go first, negative ones before the scene graph and positive ones after it:
    // -20, -10, graph, 10. They are added in another order on purpose.
    for (auto [name, priority] :
         {std::pair<std::string, int>{"after", 10}, {"before", -10}, {"first", -20}}) {
        auto* l = EventListenerTouchOneByOne::create();
        // C++17 does not let a lambda capture a structured binding by its plain name, and the copy
        // must outlast the loop's pair.
        l->onTouchBegan = [this, name = name](Touch*, Event*) {
            seen.push_back(name);
            return false;
        };
        events().addEventListenerWithFixedPriority(l, priority);
    }
    events().dispatchTouch(TouchPhase::Began, 1, {0, 0});
    EXPECT_THAT(seen, ElementsAre("first", "before", "graph:began", "after"));
}

TEST_F(EventDispatcherTest, ListenersOfNodesNotRunningHearNothing) {
    Layer* loose = Layer::create();
    // Would claim and swallow if it were asked, so shown hearing the touch proves that loose was
    // passed over.
    listen(loose, "loose", true, true);
    Layer* shown = layerAt(0);
    listen(shown, "shown", true, false);
    tap();
    EXPECT_THAT(seen, ElementsAre("shown:began", "shown:moved", "shown:ended"));
}

TEST_F(EventDispatcherTest, RemovingListenersDuringDispatchIsSafe) {
    Layer* top = layerAt(2);
    Layer* below = layerAt(1);
    auto* lower = listen(below, "below", true, false);
    auto* l = EventListenerTouchOneByOne::create();
    // The captures are still read after l has been removed, so the dispatcher must keep the
    // listener alive until the callback returns.
    l->onTouchBegan = [&](Touch*, Event*) {
        seen.push_back("top:began");
        events().removeEventListener(lower);
        events().removeEventListener(l); // itself, while being called
        top->removeFromParent();         // and its node
        return true;
    };
    events().addEventListenerWithSceneGraphPriority(l, top);
    tap();
    // The listener of below was registered when the dispatch began, yet it must not be called once
    // removed.
    EXPECT_THAT(seen, ElementsAre("top:began"));
    EXPECT_EQ(events().getListenerCount(), 0u);
}

TEST_F(EventDispatcherTest, ListenerAddedDuringDispatchStartsWithTheNextTouch) {
    Layer* layer = layerAt(0);
    auto* first = EventListenerTouchOneByOne::create();
    first->onTouchBegan = [&](Touch*, Event*) {
        // True on the first call only, so "late" is registered once.
        if (seen.empty())
            listen(layer, "late", false, false);
        seen.push_back("first");
        return false;
    };
    events().addEventListenerWithSceneGraphPriority(first, layer);
    events().dispatchTouch(TouchPhase::Began, 1, {0, 0});
    events().dispatchTouch(TouchPhase::Ended, 1, {0, 0});
    events().dispatchTouch(TouchPhase::Began, 2, {0, 0});
    // Touch 1 gives the first entry alone. Touch 2 gives the other two: on the same node, the
    // listener added earlier goes first.
    EXPECT_THAT(seen, ElementsAre("first", "first", "late:began"));
}

TEST_F(EventDispatcherTest, KeyboardListenersGetTheBackKeyInSceneOrder) {
    std::vector<int> codes;
    auto* k = EventListenerKeyboard::create();
    k->onKeyReleased = [&](KeyCode code, Event*) { codes.push_back(static_cast<int>(code)); };
    events().addEventListenerWithSceneGraphPriority(k, scene);
    // The press has no callback here; a single code in the result shows it was not taken for a
    // release.
    director->queueKey(KeyCode::Back, true);
    director->queueKey(KeyCode::Back, false);
    frames(1);
    EXPECT_THAT(codes, ElementsAre(6));
}

TEST_F(EventDispatcherTest, QueuedTouchesCarryTheirDesignLocation) {
    Layer* layer = layerAt(0);
    Vec2 got;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        got = layer->convertToNodeSpace(t->getLocation());
        return true;
    };
    events().addEventListenerWithSceneGraphPriority(l, layer);
    // Moved after the listener was added, so the conversion must use the position at delivery:
    // (150,80) less (100,50) is (50,30).
    layer->setPosition(100, 50);
    director->queueTouch(TouchPhase::Began, 3, {150, 80});
    frames(1);
    EXPECT_EQ(got, Vec2(50, 30));
}

} // namespace
