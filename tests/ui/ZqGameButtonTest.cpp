/*
 * Drives a ZqGameButton with simulated touches and counts the control events that come out. The
 * fixture builds a scene holding a panel holding the button, on a NullRenderer and a simulated
 * clock, and its two counters are raised by handlers registered on the button. Tests mostly send
 * touches through the event dispatcher, so the visibility of the parent node matters as well as
 * the button's own state.
 */
#include "ui/ZqGameButton.h"

#include "engine/nodes/Label.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

NinePatchSprite* buttonBackground() {
    // Four bytes for each of 40 x 40 pixels, 6400 in all, every one at 255.
    std::vector<uint8_t> px(40 * 40 * 4, 255);
    return NinePatchSprite::createWithSpriteFrame(
        SpriteFrame::createWithTexture(Texture2D::createWithPixels(px.data(), 40, 40), Rect(0, 0, 40, 40)));
}

class ZqGameButtonTest : public ::testing::Test {
public:
    void SetUp() override {
        Clock::useSimulated(0);
        Director::getInstance()->setRenderer(std::make_unique<NullRenderer>());
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        panel = Node::create();
        scene->addChild(panel);
        button = ZqGameButton::create(buttonBackground());
        button->setPreferredSize(Size(80, 40));
        button->setPosition(Vec2(100, 100));
        panel->addChild(button);
        // Both handlers capture the fixture, so the counters belong to one test and start at zero,
        // as gtest builds a new fixture for each.
        button->addTargetWithActionForControlEvents([this](Ref*, ControlButton::EventType) { ++upInside; },
                                                    ControlButton::TOUCH_UP_INSIDE);
        button->addTargetWithActionForControlEvents([this](Ref*, ControlButton::EventType) { ++down; },
                                                    ControlButton::TOUCH_DOWN);
    }
    void TearDown() override {
        Director::destroyInstance();
        AutoreleasePool::getInstance()->clear();
        // The simulated clock is set globally, so it has to be undone or later tests would run on
        // it.
        Clock::useReal();
    }
    void tap(const Vec2& at, const Vec2& release) {
        auto* d = Director::getInstance()->getEventDispatcher();
        // Both phases carry the same touch id, 7, which makes them one touch.
        d->dispatchTouch(TouchPhase::Began, 7, at);
        d->dispatchTouch(TouchPhase::Ended, 7, release);
    }
    Scene* scene = nullptr;
    Node* panel = nullptr;
    ZqGameButton* button = nullptr;
    int upInside = 0;
    int down = 0;
};

} // namespace

TEST_F(ZqGameButtonTest, TapInsideFiresTouchUpInside) {
    tap({100, 100}, {110, 105});
    EXPECT_EQ(down, 1);
    EXPECT_EQ(upInside, 1);
}

TEST_F(ZqGameButtonTest, RefusedTouchesChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(ZqGameButtonTest&)> setUp;
    } cases[] = {
        {"hidden parent", [](ZqGameButtonTest& t) { t.panel->setVisible(false); }},
        {"hidden button", [](ZqGameButtonTest& t) { t.button->setVisible(false); }},
        {"disabled", [](ZqGameButtonTest& t) { t.button->setEnabled(false); }},
    };
    for (const Case& c : cases) {
        // Undo the previous case first; otherwise its hidden panel would still refuse the touch
        // and the next condition would go untested.
        panel->setVisible(true);
        button->setVisible(true);
        button->setEnabled(true);
        c.setUp(*this);
        // Asking the button directly shows that it declines the touch itself; the tap below
        // repeats the check through the dispatcher.
        EXPECT_FALSE(button->onTouchBegan(Touch::create(1, Vec2(100, 100)), nullptr)) << c.what;
        EXPECT_FALSE(button->isPushed()) << c.what;
        EXPECT_FALSE(button->isHighlighted()) << c.what;
        tap({100, 100}, {100, 100});
        // The counters are not reset between cases, so an event let through in one case also fails
        // those after it.
        EXPECT_EQ(down, 0) << c.what;
        EXPECT_EQ(upInside, 0) << c.what;
    }
}

TEST_F(ZqGameButtonTest, PressThatEndsOutsideDoesNotCallTheHandler) {
    // The release is 300 units away on both axes, far beyond the 80 x 40 button, yet the press
    // itself still counts.
    tap({100, 100}, {400, 400});
    EXPECT_EQ(down, 1);
    EXPECT_EQ(upInside, 0);
}

TEST_F(ZqGameButtonTest, CreateWithLabelCentresIt) {
    Label* label = Label::createWithSystemFont("OK", "", 20);
    ZqGameButton* b = ZqGameButton::create(label, buttonBackground());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getTitleLabel(), label);
    EXPECT_EQ(label->getPosition(), Vec2(b->getContentSize().width / 2, b->getContentSize().height / 2));
}
