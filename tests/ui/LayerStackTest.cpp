/*
 * Plays the layer stack through real frames: layers are shown on a running scene, keys and touches
 * are queued on the director, and the next frame delivers them and lets closed layers go. The
 * outcome is read mainly from two counters, the back presses that reached the scene and the
 * CountedLayers still alive, so a layer taken off the stack but not destroyed would show. A
 * separate test checks the choice of design resolution.
 */
#include "../engine/EngineFixture.h"

#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "ui/AppDelegate.h"
#include "ui/CommonLayer.h"
#include "ui/CommonScene.h"
#include "ui/HudModal.h"
#include "ui/LayerOrder.h"

#include <gmock/gmock.h>

using namespace eng;

namespace {

struct LayerStackScene : CommonScene {
    int backClicks = 0;
    static LayerStackScene* create() { return createAutoreleased<LayerStackScene>(); }
    void backBottonClick() override { ++backClicks; }
};

struct CountedLayer : CommonLayer {
    static int alive;
    CountedLayer() { ++alive; }
    ~CountedLayer() override { --alive; }
};
int CountedLayer::alive = 0;

class LayerStackTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The counter is static, so a count left by an earlier test would carry over.
        CountedLayer::alive = 0;
        stack = LayerStackScene::create();
        director->replaceScene(stack);
        frames(1);
    }
    /// Shows a modal layer the way every screen does; flag 1 pins it by hand.
    CountedLayer* show(int flag = 0) {
        // The caller gets a borrowed pointer: once the layer has closed and a frame has run, it
        // must not be used.
        auto* layer = createAutoreleased<CountedLayer>();
        if (flag == 0) {
            hudui::showModalOn(stack, layer, layerorder::kDialogZ);
            return layer;
        }
        // Wired by hand because showModalOn() is given no flag: the layer needs the scene as its
        // delegate, an entry in the stack and a place among the scene's children.
        layer->delegate = stack;
        stack->pushLayerToStack(flag, layer);
        stack->addChild(layer, layerorder::kDialogZ);
        return layer;
    }
    // Press and release go into the same frame. A layer closed by the key is gone when this
    // returns, so tests can read alive right after.
    void backKey() {
        director->queueKey(KeyCode::Back, true);
        director->queueKey(KeyCode::Back, false);
        frames(1);
    }
    LayerStackScene* stack = nullptr;
};

TEST(DesignResolution, ChosenByAspectRatio) {
    struct Case {
        float w, h;
        Size design;
    } cases[] = {
        {1136, 640, {1136, 640}},                           // 16:9 (1.78)
        {1280, 800, {1136, 640}},                           // 16:10 (1.6)
        {960, 640, {960, 640}},                             // 3:2, on the upper bound
        {1024, 768, {960, 720}},                            // 4:3, on the lower bound
        {2048, 1536, {960, 720}}, {1400, 1000, {960, 640}}, // 1.4
        {600, 800, {960, 720}},                             // portrait
    };
    // The shape decides, not the size: 2048 x 1536 and 1024 x 768 both give 960 x 720. A ratio of
    // exactly 1.5 still gets 960 x 640, while 1.6 gets 1136 x 640.
    for (const Case& c : cases)
        EXPECT_EQ(AppDelegate::designResolutionFor(c.w, c.h), c.design) << c.w << "x" << c.h;
}

TEST_F(LayerStackTest, BackKeyWithNoLayerAsksTheScene) {
    backKey();
    EXPECT_EQ(stack->backClicks, 1);
}

TEST_F(LayerStackTest, BackKeyClosesOnlyTheTopLayer) {
    CountedLayer* lower = show();
    show();
    frames(1);
    ASSERT_EQ(CountedLayer::alive, 2);
    backKey();
    EXPECT_EQ(CountedLayer::alive, 1);
    EXPECT_EQ(stack->getLayerStackSize(), 1u);
    EXPECT_EQ(stack->getTopLayer(), lower);
    EXPECT_EQ(stack->backClicks, 0);
    backKey();
    EXPECT_EQ(CountedLayer::alive, 0);
    backKey();
    EXPECT_EQ(stack->backClicks, 1);
}

TEST_F(LayerStackTest, ShowingAModalLayerGivesItTheDelegateTheStackAndItsPlaceTogether) {
    auto* reward = createAutoreleased<CountedLayer>();
    ASSERT_TRUE(hudui::showModalOn(stack, reward, layerorder::kRewardZ, 42));
    EXPECT_EQ(reward->delegate, stack);
    EXPECT_EQ(reward->getParent(), stack);
    EXPECT_EQ(reward->getLocalZOrder(), layerorder::kRewardZ);
    EXPECT_EQ(reward->getTag(), 42);
    // The running scene's own way: the dialogs' place, the tag left as it was.
    auto* dialog = createAutoreleased<CountedLayer>();
    const int tagBefore = dialog->getTag();
    ASSERT_TRUE(hudui::showModal(dialog));
    EXPECT_EQ(dialog->getParent(), stack);
    EXPECT_EQ(dialog->getLocalZOrder(), layerorder::kDialogZ);
    EXPECT_EQ(dialog->getTag(), tagBefore);
    frames(1);
    backKey();
    backKey();
    EXPECT_EQ(CountedLayer::alive, 0) << "the back key closes both, newest first";
    EXPECT_EQ(stack->backClicks, 0);

    // Nothing to show it on, or nothing to show: no half-shown layer.
    auto* spare = createAutoreleased<CountedLayer>();
    // A refusal must leave nothing half done: the spare layer gets neither parent nor delegate,
    // and the stack stays empty.
    EXPECT_FALSE(hudui::showModalOn(nullptr, spare, layerorder::kDialogZ));
    EXPECT_EQ(spare->getParent(), nullptr);
    EXPECT_EQ(spare->delegate, nullptr);
    EXPECT_FALSE(hudui::showModalOn(stack, nullptr, layerorder::kDialogZ));
    EXPECT_EQ(stack->getLayerStackSize(), 0u);
}

TEST_F(LayerStackTest, PinnedLayerClosesOnlyWhenForced) {
    show(1);
    frames(1);
    backKey();
    EXPECT_EQ(CountedLayer::alive, 1);
    EXPECT_EQ(stack->backClicks, 0) << "a pinned layer still keeps the back key from the scene";
    // The argument forces the pop, which the back key does not do. The result tells whether a
    // layer was removed, so the second call, on an empty stack, gives false.
    EXPECT_TRUE(stack->popLayerFromStack(true));
    frames(1);
    EXPECT_EQ(CountedLayer::alive, 0);
    EXPECT_FALSE(stack->popLayerFromStack(true));
}

TEST_F(LayerStackTest, PushingTheSameLayerTwiceKeepsOneEntryAndNullIsIgnored) {
    CountedLayer* layer = show();
    stack->pushLayerToStack(0, layer);
    stack->pushLayerToStack(0, nullptr);
    EXPECT_EQ(stack->getLayerStackSize(), 1u);
}

TEST_F(LayerStackTest, DestroyingAMiddleLayerRemovesOnlyItsEntry) {
    CountedLayer* bottom = show();
    CountedLayer* middle = show();
    CountedLayer* top = show();
    frames(1);
    // Closing from the middle must keep the order of the others: top stays on top, and bottom
    // comes up once the back key has closed it.
    middle->close();
    frames(1);
    ASSERT_EQ(stack->getLayerStackSize(), 2u);
    EXPECT_EQ(stack->getTopLayer(), top);
    backKey();
    EXPECT_EQ(stack->getTopLayer(), bottom);
}

TEST_F(LayerStackTest, AShownLayerSwallowsTouchesMeantForWhatLiesBeneath) {
    Layer* play = Layer::create();
    stack->addChild(play, 0);
    int playTouches = 0;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        ++playTouches;
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, play);
    int aboveTouches = 0; // registered ahead of every scene listener: the layer cannot hold it back
    auto* above = EventListenerTouchOneByOne::create();
    // Returning false leaves the touch unclaimed, so it can go on to the play layer's listener.
    above->onTouchBegan = [&](Touch*, Event*) {
        ++aboveTouches;
        return false;
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(above, -1);
    auto tap = [&] {
        director->queueTouch(TouchPhase::Began, 0, {100, 100});
        director->queueTouch(TouchPhase::Ended, 0, {100, 100});
        frames(1);
    };
    tap();
    EXPECT_EQ(playTouches, 1);
    // No frame runs between showing the layer and queuing the tap, so it has to block touches from
    // the very frame in which it first appears.
    CountedLayer* modal = show();
    tap();
    EXPECT_EQ(playTouches, 1);
    EXPECT_EQ(aboveTouches, 2);
    modal->close();
    frames(1);
    tap();
    EXPECT_EQ(playTouches, 2);
}

TEST_F(LayerStackTest, SceneDyingWithLayersStillOpenTearsDownCleanly) {
    show();
    show();
    frames(1);
    // Both layers have the dying scene as their delegate, so closing themselves through it during
    // the teardown would reach a destroyed object. The count of 0 shows that the scene took both
    // with it.
    director->replaceScene(Scene::create());
    frames(1); // the sanitizer build proves no layer calls back into the dead scene
    EXPECT_EQ(CountedLayer::alive, 0);
}

} // namespace
