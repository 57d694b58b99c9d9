/*
 * Checks that a congratulations popup closes itself and reports a confirmation once at most. A
 * small scene hosts the popup and also acts as its delegate, counting the calls. Each test shows a
 * popup, closes it by touch or back key, then compares the count and looks for anything left in
 * the layer stack or among the scene's children.
 */
#include "../engine/EngineFixture.h"

#include "ui/CommonScene.h"
#include "ui/CongratulationsLayer.h"
#include "ui/ZqGameButton.h"

namespace {

struct PopupScene : CommonScene, CongratulationsLayerDelegate {
    int confirmed = 0;
    static PopupScene* create() { return eng::createAutoreleased<PopupScene>(); }
    void backBottonClick() override {}
    void confirmBtnClick(CongratulationsLayer*) override { ++confirmed; }
};

class Congratulations : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        stage = PopupScene::create();
        director->replaceScene(stage);
        frames(1);
    }
    CongratulationsLayer* show(bool withDelegate) {
        CongratulationsLayer* note = CongratulationsLayer::create("well done");
        if (withDelegate)
            note->setDelegate(stage);
        // This is a separate link from setDelegate() and is set in both cases, so the popup can
        // still be closed when nobody listens for the confirmation.
        note->delegate = stage;
        stage->pushLayerToStack(0, note);
        stage->addChild(note, 10);
        frames(1);
        return note;
    }
    void tapConfirm(CongratulationsLayer* note) {
        ZqGameButton* ok = note->getConfirmButton();
        const eng::Size s = ok->getContentSize();
        const eng::Vec2 at = ok->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
        director->queueTouch(eng::TouchPhase::Began, 1, at);
        // The press and the release go into separate frames, as with a real finger.
        frames(1);
        director->queueTouch(eng::TouchPhase::Ended, 1, at);
        frames(1);
    }
    PopupScene* stage = nullptr;
};

TEST_F(Congratulations, ConfirmTellsTheDelegateOnceAndCloses) {
    tapConfirm(show(true));
    EXPECT_EQ(stage->confirmed, 1);
    EXPECT_EQ(stage->getLayerStackSize(), 0u);
    EXPECT_EQ(stage->getChildrenCount(), 0u);
}

TEST_F(Congratulations, WithoutADelegateOnlyThePopupCloses) {
    tapConfirm(show(false));
    EXPECT_EQ(stage->confirmed, 0);
    EXPECT_EQ(stage->getLayerStackSize(), 0u);
    EXPECT_EQ(stage->getChildrenCount(), 0u);
}

TEST_F(Congratulations, BackKeyClosesItQuietly) {
    show(true);
    director->queueKey(eng::KeyCode::Back, true);
    director->queueKey(eng::KeyCode::Back, false);
    frames(1);
    EXPECT_EQ(stage->confirmed, 0);
    EXPECT_EQ(stage->getChildrenCount(), 0u);
}

} // namespace
