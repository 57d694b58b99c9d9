/*
 * Checks the scene graph through its visible effects: draw order, inherited opacity, coordinate
 * mapping, life-cycle callbacks and node lifetime. Tests build a small tree under the fixture's
 * scene, step it with frames() and then compare what probe nodes recorded. Tests that look at
 * drawing install a null renderer before stepping. Nodes come out of their factories autoreleased,
 * so a tree or an explicit retain has to hold them if they are to outlive a frame.
 */
#include "EngineFixture.h"

#include "engine/render/RendererFactory.h"
#include "engine/runtime/ActionInterval.h"
#include "engine/scene/Layer.h"

#include <gmock/gmock.h>

using namespace eng;

namespace {

class NodeTest : public EngineFixture {};

// Records the order nodes draw in and the colour they would draw with.
struct DrawProbe : Node {
    // Shared by all probes, since draw() has no other way to reach the test's list. It points at a
    // local vector, so each test that sets it puts it back to null before returning; draw()
    // records no label while it is null.
    static std::vector<std::string>* order;
    std::string label;
    uint8_t lastOpacity = 0;
    static DrawProbe* make(const std::string& label) {
        auto* p = createAutoreleased<DrawProbe>();
        p->label = label;
        return p;
    }
    void draw(Renderer&, const AffineTransform&) override {
        // Captured at draw time, so it holds the opacity in force for that frame, after all
        // inherited factors.
        lastOpacity = getDisplayedOpacity();
        if (order)
            order->push_back(label);
    }
};
std::vector<std::string>* DrawProbe::order = nullptr;

TEST_F(NodeTest, ChildrenDrawByZOrderThenArrivalAroundTheirParent) {
    std::vector<std::string> order;
    DrawProbe::order = &order;
    auto* parent = DrawProbe::make("parent");
    scene->addChild(parent);
    parent->addChild(DrawProbe::make("z1 first"), 1);
    parent->addChild(DrawProbe::make("z-1"), -1);
    parent->addChild(DrawProbe::make("z1 second"), 1);
    // Arrives last with z 2 and is then lowered to 0, so the order must follow the new z: after
    // the parent, which draws between its negative and its non-negative children, but before both
    // z 1 siblings.
    auto* moved = DrawProbe::make("moved to 0");
    parent->addChild(moved, 2);
    moved->setLocalZOrder(0);
    director->setRenderer(createNullRenderer(960, 640));
    frames(1);
    EXPECT_THAT(order, ::testing::ElementsAre("z-1", "parent", "moved to 0", "z1 first", "z1 second"));
    DrawProbe::order = nullptr;
}

TEST_F(NodeTest, DrawLastWaitsForItsOverlayRootButStaysInsideIt) {
    std::vector<std::string> order;
    DrawProbe::order = &order;
    auto* root = DrawProbe::make("root");
    scene->addChild(root);
    scene->addChild(DrawProbe::make("above the root"), 1);
    root->setOverlayRoot(true);
    auto* mover = DrawProbe::make("mover");
    root->addChild(mover);
    auto* figure = DrawProbe::make("figure");
    // The figure sits in a z 0 branch, yet must draw after the arrow at z 5. It takes its own
    // child along, and the root's subtree still finishes before the z 1 sibling outside it.
    figure->setDrawLast(true);
    mover->addChild(figure);
    figure->addChild(DrawProbe::make("figure child"));
    root->addChild(DrawProbe::make("arrow"), 5);
    // With no overlay root above it, the flag has nothing to wait for; z 2 alone already places
    // this node after its siblings.
    auto* loose = DrawProbe::make("last without a root");
    loose->setDrawLast(true);
    scene->addChild(loose, 2);
    director->setRenderer(createNullRenderer(960, 640));
    frames(1);
    EXPECT_THAT(order, ::testing::ElementsAre("root", "mover", "arrow", "figure", "figure child",
                                              "above the root", "last without a root"));
    order.clear();
    // Hiding an ancestor must also drop the postponed figure and its child, although they draw
    // outside the mover's normal turn.
    mover->setVisible(false);
    frames(1);
    EXPECT_THAT(order, ::testing::ElementsAre("root", "arrow", "above the root", "last without a root"));
    DrawProbe::order = nullptr;
}

TEST_F(NodeTest, OpacityCascadesDownTheTreeUnlessTurnedOff) {
    auto* parent = DrawProbe::make("p");
    auto* child = DrawProbe::make("c");
    auto* grandchild = DrawProbe::make("g");
    scene->addChild(parent);
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    child->setOpacity(128);
    director->setRenderer(createNullRenderer(960, 640));
    frames(1);
    // Two half-opaque ancestors multiply: 128 * 128 / 255 is about 64, and the grandchild's own
    // 255 leaves that unchanged.
    EXPECT_EQ(grandchild->lastOpacity, 64);
    child->setCascadeOpacityEnabled(false);
    frames(1);
    EXPECT_EQ(grandchild->lastOpacity, 255);
    // Turning the cascade off affects only what the child hands down; it still takes its parent's
    // factor itself.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
}

TEST_F(NodeTest, ClockwiseRotationAnchorAndScaleMapPointsBothWays) {
    auto* node = Node::create();
    scene->addChild(node);
    node->setContentSize({100, 50});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(200, 100);
    node->setRotation(90.f); // clockwise: the node's +x points down the screen
    node->setScale(2.f);
    // The anchor is at (50, 25) in points, so this is 10 to the right of it. Scaling makes that
    // 20, the clockwise quarter turn makes it (0, -20), and adding the position gives (200, 80).
    const Vec2 world = node->convertToWorldSpace(Vec2(10, 0) + node->getAnchorPointInPoints());
    EXPECT_NEAR(world.x, 200.f, 1e-4);
    EXPECT_NEAR(world.y, 80.f, 1e-4);
    const Vec2 back = node->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 60.f, 1e-4);
    EXPECT_NEAR(back.y, 25.f, 1e-4);
    // The 100 x 50 box doubles to 200 x 100, and the quarter turn swaps its sides. The centre
    // stays at x 200 because the anchor is the middle.
    const Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.size.width, 100.f, 1e-3);
    EXPECT_NEAR(box.size.height, 200.f, 1e-3);
    EXPECT_NEAR(box.getMidX(), 200.f, 1e-3);
}

TEST_F(NodeTest, LayersPlaceTheirCornerAndNestedTransformsCompose) {
    Layer* layer = Layer::create();
    scene->addChild(layer);
    layer->setPosition(30, 40);
    auto* child = Node::create();
    layer->addChild(child);
    child->setPosition(5, 5);
    // The layer's position places its corner, not its centre, so the sum is plainly (30 + 5, 40 +
    // 5) despite the layer's 960 x 640 size.
    const Vec2 w = child->convertToWorldSpace(Vec2::ZERO);
    EXPECT_EQ(w, Vec2(35, 45));
    EXPECT_EQ(layer->getContentSize(), Size(960, 640));
}

// Logs what the life-cycle callbacks see.
struct LifeProbe : Node {
    std::vector<std::string>* log = nullptr;
    void onEnter() override {
        // Logged before the base call, so a parent's line comes ahead of those its children add.
        // The log pointer must be set before the node enters a running scene.
        log->push_back(getName() + " enter");
        Node::onEnter();
    }
    void onExit() override {
        log->push_back(getName() + " exit");
        Node::onExit();
    }
};

TEST_F(NodeTest, EnterAndExitReachTheWholeSubtreeAndCleanupStopsTimersAndActions) {
    std::vector<std::string> log;
    auto* outer = createAutoreleased<LifeProbe>();
    auto* inner = createAutoreleased<LifeProbe>();
    outer->log = inner->log = &log;
    outer->setName("outer");
    inner->setName("inner");
    outer->addChild(inner);
    EXPECT_FALSE(inner->isRunning());
    scene->addChild(outer);
    EXPECT_TRUE(inner->isRunning());
    int ticks = 0;
    inner->schedule([&](float) { ++ticks; }, "t");
    inner->runAction(MoveBy::create(10.f, {1, 0}));
    // Holds outer, and through it inner, past the removal, because the checks below still read
    // inner.
    outer->retain();
    outer->removeFromParent();
    EXPECT_THAT(log, ::testing::ElementsAre("outer enter", "inner enter", "outer exit", "inner exit"));
    EXPECT_FALSE(inner->isScheduled("t"));
    EXPECT_EQ(inner->getNumberOfRunningActions(), 0u);
    outer->release();
}

TEST_F(NodeTest, TheTreeOwnsItsNodesAndThePoolDropsTheRest) {
    CountedNode::alive = 0;
    auto* kept = CountedNode::create();
    auto* dropped = CountedNode::create();
    auto* child = CountedNode::create();
    scene->addChild(kept);
    kept->addChild(child, 0, 42);
    (void)dropped;
    // One frame drains the pool: the unattached node dies, while the other two live on through
    // their parents' references.
    frames(1);
    EXPECT_EQ(CountedNode::alive, 2);
    EXPECT_EQ(kept->getChildByTag(42), child);
    kept->removeChildByTag(42);
    // The tree held the last reference, so the child dies at the removal itself, with no further
    // frame.
    EXPECT_EQ(CountedNode::alive, 1);
    scene->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST_F(NodeTest, RemovingANodeFromItsOwnTimerIsSafe) {
    CountedNode::alive = 0;
    auto* n = CountedNode::create();
    scene->addChild(n);
    // Lets the pool give up its reference first, so that the removal inside the callback drops the
    // last one while the timer is still running.
    frames(1);
    n->schedule([n](float) { n->removeFromParent(); }, "bye");
    frames(2);
    EXPECT_EQ(CountedNode::alive, 0);
}

} // namespace
