/*
 * Drives a control button with scripted touches on a running scene and checks the events, pressed
 * state, zoom, background choice and layout that follow. Several tests build the button through
 * one helper, which puts it at a known spot and routes its events, as short names, into a vector
 * owned by the fixture. A touch at (200, 200) therefore hits it, and the test compares the
 * recorded names, in order, with the expected ones. Tests that need a different listener or no
 * scene set the button up themselves.
 */
#include "NodeFixture.h"

#include "engine/nodes/ControlButton.h"
#include "engine/nodes/NinePatchSprite.h"
#include "engine/render/Texture2D.h"

#include <string>
#include <vector>

using namespace eng;

namespace {

NinePatchSprite* background() {
    std::vector<uint8_t> px(30 * 30 * 4, 200);
    return NinePatchSprite::createWithSpriteFrame(
        SpriteFrame::createWithTexture(Texture2D::createWithPixels(px.data(), 30, 30), Rect(0, 0, 30, 30)));
}

std::string name(ControlButton::EventType e) {
    switch (e) {
    case ControlButton::TOUCH_DOWN:
        return "down";
    case ControlButton::DRAG_INSIDE:
        return "inside";
    case ControlButton::DRAG_OUTSIDE:
        return "outside";
    case ControlButton::DRAG_ENTER:
        return "enter";
    case ControlButton::DRAG_EXIT:
        return "exit";
    case ControlButton::TOUCH_UP_INSIDE:
        return "up-inside";
    case ControlButton::TOUCH_UP_OUTSIDE:
        return "up-outside";
    case ControlButton::TOUCH_CANCEL:
        return "cancel";
    }
    // Reached when the value equals no single listed event, such as two event bits combined, so an
    // odd callback shows up as a mismatch in the compared lists.
    return "?";
}

class ControlButtonTest : public RunningScene {
protected:
    ControlButton* place(ControlButton* b) {
        b->setPreferredSize(Size(100, 40));
        b->setPosition(Vec2(200, 200)); // spans (150..250, 180..220)
        m_scene->addChild(b);
        // The all-ones mask subscribes to every event type, so a surplus event fails a comparison
        // just as a missing one does. The lambda writes into the fixture, which must outlive the
        // button's last event.
        b->addTargetWithActionForControlEvents(
            [this](Ref*, ControlButton::EventType e) { events.push_back(name(e)); }, 0xffffffffu);
        return b;
    }
    std::vector<std::string> events;
};

} // namespace

TEST_F(ControlButtonTest, TouchSequencesSendTheirEvents) {
    struct Step {
        TouchPhase phase;
        Vec2 at;
    };
    // In the drag case the button ends at x = 250. The move to 400 crosses the edge and gives only
    // "exit", 410 stays out and gives "outside", 210 crosses back and gives "enter", and 212 stays
    // in and gives "inside". A crossing move thus replaces the plain drag event for that step.
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> expected;
    } cases[] = {
        {"tap", {{TouchPhase::Began, {200, 200}}, {TouchPhase::Ended, {205, 205}}}, {"down", "up-inside"}},
        {"press inside, release outside",
         {{TouchPhase::Began, {200, 200}}, {TouchPhase::Moved, {400, 400}}, {TouchPhase::Ended, {400, 400}}},
         {"down", "exit", "up-outside"}},
        {"drag out and back in",
         {{TouchPhase::Began, {200, 200}},
          {TouchPhase::Moved, {400, 200}},
          {TouchPhase::Moved, {410, 200}},
          {TouchPhase::Moved, {210, 200}},
          {TouchPhase::Moved, {212, 200}},
          {TouchPhase::Ended, {212, 200}}},
         {"down", "exit", "outside", "enter", "inside", "up-inside"}},
        {"begins outside", {{TouchPhase::Began, {10, 10}}, {TouchPhase::Ended, {200, 200}}}, {}},
        {"cancelled",
         {{TouchPhase::Began, {200, 200}}, {TouchPhase::Cancelled, {200, 200}}},
         {"down", "cancel"}},
    };
    ControlButton* b = place(ControlButton::create(background()));
    for (const Case& c : cases) {
        // One button serves all the cases, so its record must start empty, and the state checks
        // below also prove that the next case starts from a released button.
        events.clear();
        for (const Step& s : c.steps)
            touch(s.phase, s.at);
        EXPECT_EQ(events, c.expected) << c.what;
        EXPECT_FALSE(b->isPushed()) << c.what;
        EXPECT_FALSE(b->isHighlighted()) << c.what;
    }
}

TEST_F(ControlButtonTest, PressedButtonIsHighlightedAndZoomsUnlessTurnedOff) {
    ControlButton* b = place(ControlButton::create(background()));
    touch(TouchPhase::Began, {200, 200});
    EXPECT_TRUE(b->isPushed());
    EXPECT_TRUE(b->isHighlighted());
    frames(10);
    EXPECT_NEAR(b->getScale(), 1.1f, 1e-3f);
    touch(TouchPhase::Ended, {200, 200});
    frames(10);
    EXPECT_NEAR(b->getScale(), 1.f, 1e-3f);

    // A button the screen scaled down zooms from, and returns to, its own scale.
    b->setScale(0.5f);
    // At half scale the button still covers its centre, so the same touch point hits it. The zoom
    // multiplies the current scale: 0.5 * 1.1 = 0.55.
    touch(TouchPhase::Began, {200, 200});
    frames(10);
    EXPECT_NEAR(b->getScale(), 0.55f, 1e-3f);
    touch(TouchPhase::Ended, {200, 200});
    frames(10);
    EXPECT_NEAR(b->getScale(), 0.5f, 1e-3f);

    b->setZoomOnTouchDown(false);
    touch(TouchPhase::Began, {200, 200});
    frames(10);
    // Exact equality is right here: with the zoom off, nothing may touch the scale, not even by a
    // rounding error.
    EXPECT_EQ(b->getScale(), 0.5f);
    touch(TouchPhase::Ended, {200, 200});
}

TEST_F(ControlButtonTest, DisabledButtonRefusesAndShowsItsDisabledBackground) {
    ControlButton* b = place(ControlButton::create(background()));
    NinePatchSprite* disabled = background();
    b->setBackgroundSpriteForState(disabled, ControlButton::State::Disabled);
    b->setEnabled(false);
    EXPECT_EQ(b->getBackgroundSprite(), disabled);
    touch(TouchPhase::Began, {200, 200});
    touch(TouchPhase::Ended, {200, 200});
    EXPECT_TRUE(events.empty());
    b->setEnabled(true);
    EXPECT_NE(b->getBackgroundSprite(), disabled);
}

TEST_F(ControlButtonTest, TopButtonSwallowsTheTouch) {
    ControlButton* below = place(ControlButton::create(background()));
    std::vector<std::string> top;
    ControlButton* above = ControlButton::create(background());
    above->setPreferredSize(Size(100, 40));
    above->setPosition(Vec2(200, 200));
    m_scene->addChild(above, 5);
    // Only the release is subscribed to, so the press on the upper button leaves no entry in its
    // list.
    above->addTargetWithActionForControlEvents(
        [&](Ref*, ControlButton::EventType e) { top.push_back(name(e)); }, ControlButton::TOUCH_UP_INSIDE);
    frames(1); // sorts the children so the draw order is known
    touch(TouchPhase::Began, {200, 200});
    touch(TouchPhase::Ended, {200, 200});
    EXPECT_EQ(top, std::vector<std::string>{"up-inside"});
    // The lower button listens for everything, so an empty record means that not even "down"
    // reached it.
    EXPECT_TRUE(events.empty());
    (void)below;
}

TEST_F(ControlButtonTest, LabelWidensTheButtonAndSitsInTheMiddle) {
    Node* label = Node::create();
    label->setContentSize(Size(160, 20));
    ControlButton* b = ControlButton::create(label, background());
    // Each dimension takes the larger of the preferred size and the label: max(100, 160) by
    // max(40, 20) gives 160 by 40, whose middle is (80, 20).
    b->setPreferredSize(Size(100, 40));
    EXPECT_EQ(b->getContentSize(), Size(160, 40));
    EXPECT_EQ(label->getPosition(), Vec2(80, 20));
    EXPECT_EQ(b->getBackgroundSprite()->getContentSize(), Size(160, 40));
}

TEST_F(ControlButtonTest, HandlerMayRemoveTheButton) {
    ControlButton* b = ControlButton::create(background());
    b->setPreferredSize(Size(100, 40));
    b->setPosition(Vec2(200, 200));
    m_scene->addChild(b);
    int calls = 0;
    // The handler detaches the sender while the button is still dispatching to it, so the button
    // has to survive until its own touch code returns. The count shows that the handler ran once,
    // not again after the removal.
    b->addTargetWithActionForControlEvents(
        [&](Ref* sender, ControlButton::EventType) {
            ++calls;
            static_cast<Node*>(sender)->removeFromParent();
        },
        ControlButton::TOUCH_UP_INSIDE);
    touch(TouchPhase::Began, {200, 200});
    touch(TouchPhase::Ended, {200, 200});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(m_scene->getChildrenCount(), 0u);
}
