/*
 * Drives the engine with random changes made both between frames and from inside its own
 * callbacks, then checks the node tree after each frame. One function, mutate, makes the changes,
 * and the actions, timers and touch listeners it installs call mutate again when they fire. The
 * nodes list holds a reference to each node made, so a random pick is a live object even after it
 * has left the tree.
 */
#include "EngineFixture.h"

#include "engine/runtime/ActionComposite.h"
#include "engine/runtime/ActionInstant.h"
#include "engine/runtime/ActionInterval.h"
#include "engine/runtime/EventDispatcher.h"

#include <algorithm>
#include <random>

using namespace eng;

namespace {

// Game code does everything from inside callbacks: timers, actions and touch handlers that add,
// remove and reorder nodes, stop actions and drop listeners. Random frames of that must leave the
// tree consistent; the sanitizer build turns any dangling pointer into a failure.
class RuntimeStressTest : public EngineFixture {
protected:
    // The fixed seed makes the sequence of picks repeatable, so a failing run can be replayed with
    // the same standard library.
    std::mt19937 rng{12345};
    std::vector<Node*> nodes; // every node we made, held with a reference

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    Node* any() {
        return nodes.empty() ? nullptr : nodes[static_cast<size_t>(pick(static_cast<int>(nodes.size())))];
    }

    void mutate(Node* who) {
        switch (pick(9)) {
        case 0: { // a new child somewhere
            Node* n = Node::create();
            // This reference belongs to the nodes list and is given back at the end of the test.
            // Without it a node that gets no parent, or loses one, could die while still listed.
            n->retain();
            nodes.push_back(n);
            Node* parent = pick(3) == 0 ? static_cast<Node*>(scene) : any();
            // n is already in the list, so any() may return n itself, and it must not become its
            // own parent. A refused node simply stays loose and can still be picked later.
            if (parent && parent != n && !isAncestor(n, parent))
                parent->addChild(n, pick(5) - 2);
            break;
        }
        case 1:
            if (who)
                who->removeFromParentAndCleanup(pick(2) == 0);
            break;
        case 2:
            if (who && who->getParent())
                who->setLocalZOrder(pick(7) - 3);
            break;
        case 3:
            // The target of the nested change is picked when the call fires, up to 0.09 s later,
            // not when the action is built.
            if (who)
                who->runAction(Sequence::create(DelayTime::create(0.01f * pick(10)),
                                                CallFunc::create([this](Node*) { mutate(any()); })));
            break;
        case 4:
            // With only the keys k0 to k2, a node is often given a key it already uses, so
            // renewing a pending timer is covered too.
            if (who)
                who->scheduleOnce([this](float) { mutate(any()); }, 0.01f * pick(10),
                                  "k" + std::to_string(pick(3)));
            break;
        case 5:
            if (who)
                who->stopAllActions();
            break;
        case 6:
            if (who) {
                auto* l = EventListenerTouchOneByOne::create();
                l->setSwallowTouches(pick(2) == 0);
                // The change happens while the touch is still being dispatched, and may remove the
                // very node or listener being served.
                l->onTouchBegan = [this](Touch*, Event*) {
                    mutate(any());
                    return pick(2) == 0;
                };
                l->onTouchEnded = [this](Touch*, Event*) { mutate(any()); };
                director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, who);
            }
            break;
        case 7:
            if (who)
                director->getEventDispatcher()->removeEventListenersForTarget(who);
            break;
        case 8:
            // The repeated sequence removes its own node, so the action has to cope with losing
            // its target in the middle of a loop.
            if (who)
                who->runAction(RepeatForever::create(
                    Sequence::create(MoveBy::create(0.05f, {1, 0}), RemoveSelf::create())));
            break;
        }
    }
    // Walks up from the second node and counts a node as its own ancestor.
    static bool isAncestor(const Node* maybe, const Node* of) {
        for (const Node* p = of; p; p = p->getParent())
            if (p == maybe)
                return true;
        return false;
    }
    // A failed ASSERT leaves only the current call of this recursive function, so the test asks
    // HasFatalFailure after it returns.
    void checkTree(const Node* node) {
        for (const Node* c : node->getChildren()) {
            ASSERT_EQ(c->getParent(), node);
            ASSERT_EQ(c->isRunning(), node->isRunning());
            checkTree(c);
        }
    }
};

TEST_F(RuntimeStressTest, RandomFramesOfCallbacksChangingTheTreeStayConsistent) {
    int touchedNodes = 0;
    for (int frame = 0; frame < 2000; ++frame) {
        for (int i = 0; i < 4; ++i)
            mutate(any());
        // Touch ids alternate: frame 0 uses id 0, frame 3 uses id 1, frame 6 uses id 0 again.
        if (frame % 3 == 0) {
            director->queueTouch(TouchPhase::Began, frame % 2, {10, 10});
            director->queueTouch(TouchPhase::Ended, frame % 2, {10, 10});
        }
        frames(1, 0.02);
        checkTree(scene);
        if (::testing::Test::HasFatalFailure())
            return;
        // Keeps the largest number of direct children seen, since a run that left the scene nearly
        // empty would pass checkTree without proving much.
        touchedNodes = std::max(touchedNodes, static_cast<int>(scene->getChildrenCount()));
    }
    EXPECT_GT(touchedNodes, 5) << "the run should have built a real tree";
    // Detach first, then give back the reference taken when the node was made.
    for (Node* n : nodes) {
        n->removeFromParent();
        n->release();
    }
}

} // namespace
