/*
 * Checks the engine's actions by running them on nodes and reading back position, scale, rotation,
 * opacity, visibility or callback records. Time moves only when a test passes a delta to the
 * action manager, so results follow from the chosen numbers and not from a clock. A new action
 * needs a zero-length step before timed ones, which the start helper supplies; tests that call
 * runAction directly and measure progress make that step themselves. Actions advance only on nodes
 * in the running scene.
 */
#include "EngineFixture.h"

#include "engine/runtime/ActionComposite.h"
#include "engine/runtime/ActionEase.h"
#include "engine/runtime/ActionInstant.h"
#include "engine/runtime/ActionInterval.h"
#include "engine/runtime/ActionManager.h"

#include <gmock/gmock.h>

using namespace eng;

int CountedNode::alive = 0;

namespace {

class ActionTest : public EngineFixture {
protected:
    // The base SetUp has to run first, because the scene it prepares is used here. Adding the node
    // to that scene is what lets its actions advance.
    void SetUp() override {
        EngineFixture::SetUp();
        node = Node::create();
        scene->addChild(node);
    }
    /// Starts the action and runs the first step, which only shows the start state.
    void start(Action* a, Node* target = nullptr) {
        (target ? target : node)->runAction(a);
        step(0.f);
    }
    // Updates every running target at once, so starting a second action mid-test also sends a zero
    // delta to the first, which does not move it.
    void step(float dt) { director->getActionManager()->update(dt); }

    Node* node = nullptr;
};

// Durations are checked without running anything. For the nested case the spawn lasts max(1, 2) =
// 2 and the delay adds 0.5, giving 2.5.
TEST_F(ActionTest, CompositeDurations) {
    struct Case {
        const char* name;
        FiniteTimeAction* action;
        float duration;
    } cases[] = {
        {"sequence sums",
         Sequence::create(MoveBy::create(0.5f, {1, 0}), DelayTime::create(0.25f), CallFunc::create([] {})),
         0.75f},
        {"spawn takes the longest", Spawn::create(FadeOut::create(0.25f), ScaleTo::create(0.2f, 0.1f)),
         0.25f},
        {"repeat multiplies", Repeat::create(DelayTime::create(0.3f), 4), 1.2f},
        {"nested",
         Sequence::create(Spawn::create(DelayTime::create(1.f), DelayTime::create(2.f)),
                          DelayTime::create(0.5f)),
         2.5f},
        {"trailing null is ignored", Sequence::create(DelayTime::create(1.f), nullptr), 1.f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.action->getDuration(), c.duration) << c.name;
}

TEST_F(ActionTest, FrameLongerThanTheActionEndsItExactly) {
    node->setPosition(10, 10);
    auto* move = MoveBy::create(1.f, {100, -50});
    start(move);
    step(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60.f);
    // Total time is 5.5 s for a 1 s move. Progress must stop at 1, giving 10 + 100 and 10 - 50,
    // and the finished action must leave the node.
    step(5.f);
    EXPECT_EQ(node->getPosition(), Vec2(110, -40));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SequenceCarriesOvershootIntoTheNextPart) {
    start(Sequence::create(MoveBy::create(1.f, {100, 0}), MoveBy::create(1.f, {0, 100})));
    // The first move uses 1 s and the remaining 0.5 s goes to the second, so y is already halfway.
    step(1.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 50.f);
}

TEST_F(ActionTest, CallbacksInASequenceFireOnceEachInOrderAcrossALongFrame) {
    std::vector<std::string> calls;
    void* data = &calls;
    start(Sequence::create(
        CallFunc::create([&] { calls.push_back("first"); }), DelayTime::create(0.1f),
        CallFunc::create([&](Node* n) { calls.push_back(n == node ? "with node" : "wrong node"); }),
        DelayTime::create(0.1f),
        CallFunc::create([&](Node*, void* d) { calls.push_back(d == data ? "with data" : "wrong data"); },
                         data)));
    // The leading callback has no duration, so the zero-length step in start already fires it.
    EXPECT_THAT(calls, ::testing::ElementsAre("first"));
    step(10.f);
    // A second long step would expose callbacks that fire again after the sequence has ended.
    step(10.f);
    EXPECT_THAT(calls, ::testing::ElementsAre("first", "with node", "with data"));
}

TEST_F(ActionTest, RepeatCountsHoldWhateverTheFrameLength) {
    // One cycle lasts 0.1 s: the first delta is shorter than a cycle, the second spans two and a
    // half, and the last exceeds all three.
    for (float dt : {1.f / 60.f, 0.25f, 100.f}) {
        int fired = 0;
        Node* n = Node::create();
        scene->addChild(n);
        start(
            Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++fired; })), 3),
            n);
        // The cap keeps a repeat that never finishes from hanging the test. At 1/60 s the 0.3 s
        // total needs only about 18 steps.
        for (int i = 0; i < 200 && n->getNumberOfRunningActions() > 0; ++i)
            step(dt);
        EXPECT_EQ(fired, 3) << "dt " << dt;
    }
}

TEST_F(ActionTest, RepeatedByActionsAccumulateFromWhereEachRunEnded) {
    start(Repeat::create(MoveBy::create(0.5f, {10, 0}), 3));
    // One full run gives 10 and half of the second gives 5. The second run must start from 10, not
    // from the original position.
    step(0.75f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 15.f);
    step(1.f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.f);
}

TEST_F(ActionTest, RepeatForeverCompletesEveryCycleALongFrameCovers) {
    int cycles = 0;
    start(RepeatForever::create(
        Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++cycles; }))));
    // 1.1 s holds four cycles of 0.25 s with 0.1 s left over. That remainder must be kept, since
    // the next 0.15 s completes the fifth cycle only together with it.
    step(1.1f);
    EXPECT_EQ(cycles, 4);
    step(0.15f);
    EXPECT_EQ(cycles, 5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, ReversesUndoWhatTheyReverse) {
    node->setPosition(5, 5);
    node->setScale(2.f);
    node->setRotation(30.f);
    auto* there =
        Spawn::create(Sequence::create(MoveBy::create(0.5f, {40, 20}), JumpBy::create(0.5f, {10, 0}, 30, 2)),
                      ScaleBy::create(0.3f, 3.f), RotateBy::create(1.f, 90.f));
    // Forward and reverse take 1 s each, so one 10 s step runs both. Scale goes from 2 to 6 and
    // back; the tolerances absorb float rounding.
    start(Sequence::create(there, there->reverse()));
    step(10.f);
    EXPECT_NEAR(node->getPositionX(), 5.f, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 5.f, 1e-4);
    EXPECT_NEAR(node->getScale(), 2.f, 1e-5);
    EXPECT_NEAR(node->getRotation(), 30.f, 1e-4);
}

TEST_F(ActionTest, FadeInReversesToFadeOutAndEaseReversesToItsMirror) {
    node->setOpacity(0);
    auto* in = FadeIn::create(1.f);
    start(Sequence::create(in, in->reverse()));
    step(1.f);
    EXPECT_EQ(node->getOpacity(), 255);
    step(1.f);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_NE(dynamic_cast<EaseBackIn*>(EaseBackOut::create(MoveBy::create(1.f, {1, 0}))->reverse()),
              nullptr);
}

TEST_F(ActionTest, ACloneRunsOnItsOwnWithoutDisturbingTheOriginal) {
    Node* other = Node::create();
    scene->addChild(other);
    auto* original = Sequence::create(MoveTo::create(1.f, {100, 0}), ScaleTo::create(1.f, 0.5f));
    // The test keeps its own reference until the release at the end, so the pointer stays valid
    // after the action finishes.
    original->retain();
    start(original);
    step(0.5f);
    start(original->clone(), other);
    // The original is now at 1.5 s, halfway through scaling from 1 to 0.5, hence 0.75. The clone
    // is at 1 s: its move is done and its scaling has not progressed.
    step(1.f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.f);
    EXPECT_FLOAT_EQ(node->getScale(), 0.75f);
    EXPECT_FLOAT_EQ(other->getPositionX(), 100.f);
    EXPECT_FLOAT_EQ(other->getScale(), 1.f);
    step(5.f);
    EXPECT_FLOAT_EQ(other->getScale(), 0.5f);
    original->release();
}

TEST_F(ActionTest, RotateToTurnsTheShortWayAndBlinkRestoresVisibility) {
    node->setRotation(350.f);
    start(RotateTo::create(1.f, 10.f));
    // From 350 to 10 the short way is +20, not -340. The angle is not wrapped, so it passes 360
    // and ends at 370.
    step(0.5f);
    EXPECT_NEAR(node->getRotation(), 360.f, 1e-3);
    step(1.f);
    EXPECT_NEAR(node->getRotation(), 370.f, 1e-3);

    Node* blinker = Node::create();
    scene->addChild(blinker);
    start(Blink::create(1.f, 4), blinker);
    // Four blinks in 1 s take 0.25 s each, and 0.1 s falls in the hidden first half of one.
    step(0.1f);
    EXPECT_FALSE(blinker->isVisible());
    step(2.f);
    EXPECT_TRUE(blinker->isVisible());
}

TEST_F(ActionTest, EaseBackOutOvershootsAndLandsOnTheTarget) {
    start(EaseBackOut::create(MoveTo::create(1.f, {100, 0})));
    step(0.7f);
    EXPECT_GT(node->getPositionX(), 100.f);
    step(0.3f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.f);
}

TEST_F(ActionTest, ActionsWaitWhileTheirNodeIsNotRunningAndStopWithCleanup) {
    Node* loose = Node::create();
    loose->runAction(MoveBy::create(1.f, {10, 0}));
    step(0.f);
    step(0.5f);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 0.f) << "a node outside the scene is paused";
    scene->addChild(loose);
    // Had the paused 0.5 s counted, x would reach 10 instead of 5 after the next step.
    step(0.f);
    step(0.5f);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 5.f);
    // Removal drops the parent's reference, so this one keeps the node alive for the count check.
    loose->retain();
    loose->removeFromParent();
    EXPECT_EQ(loose->getNumberOfRunningActions(), 0u);
    loose->release();
}

TEST_F(ActionTest, ACallbackMayRemoveItsOwnNodeMidSequence) {
    CountedNode::alive = 0;
    CountedNode* n = CountedNode::create();
    scene->addChild(n);
    // Emptying the pool drops the reference from create, so removal from the scene can destroy the
    // node while its sequence is still running.
    AutoreleasePool::getInstance()->clear();
    ASSERT_EQ(CountedNode::alive, 1);
    // Recorded but not asserted: the test leaves open whether a callback after the removal runs.
    bool after = false;
    n->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                  CallFunc::create([&] { after = true; })));
    step(0.f);
    step(1.f); // the sanitizer build proves the node is not touched after it died
    EXPECT_EQ(CountedNode::alive, 0);
    (void)after;
}

TEST_F(ActionTest, StoppingByTagAndLookup) {
    auto* a = MoveBy::create(1.f, {1, 0});
    a->setTag(7);
    node->runAction(a);
    node->runAction(FadeOut::create(1.f));
    EXPECT_EQ(node->getActionByTag(7), a);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// Targets that go idle leave their entry for the next target: whether that one is paused must be
// its own, not the previous owner's.
TEST_F(ActionTest, AReusedTargetEntryTakesItsNewTargetsPause) {
    Node* loose = Node::create(); // outside the scene: paused
    // The second turn repeats the swap with entries that have already served both nodes.
    for (int turn = 0; turn < 2; ++turn) {
        auto* waiting = MoveBy::create(1.f, {10, 0});
        waiting->setTag(1);
        loose->runAction(waiting);
        // Stopping the only action leaves the paused node's entry idle, ready for the running node
        // to take.
        loose->stopActionByTag(1);
        node->setPosition(0, 0);
        start(MoveBy::create(0.5f, {10, 0}));
        // This outlasts the 0.5 s move, so the running node goes idle too and the loose node can
        // take over its entry.
        step(1.f);
        EXPECT_FLOAT_EQ(node->getPositionX(), 10.f) << "turn " << turn << ": the running node moves";
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        loose->runAction(MoveBy::create(1.f, {10, 0}));
        step(0.f);
        step(0.5f);
        EXPECT_FLOAT_EQ(loose->getPositionX(), 0.f) << "turn " << turn << ": the loose node waits";
        loose->stopAllActions();
    }
}

} // namespace
