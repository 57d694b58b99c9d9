// The player is told when their progress stops being saved (a full disk, a read-only folder), once
// each time saving starts to fail, and not while it works.
#include "HudScene.h"

#include "data/TextUtils.h"
#include "engine/io/DurableFile.h"
#include "engine/nodes/Label.h"
#include "player/PlayerInfoManager.h"
#include "ui/PurchaseNotice.h"

#include <cerrno>

using hudtest::HudScene;

namespace {

// Drives real saves while a test hook makes chosen file writes fail, then reads what the game
// screen shows. Each check is a save, some seconds of game time, and a look at the notice found by
// its tag. The write fault is global to the program, not part of the fixture, so TearDown clears
// it first and no later save or test inherits it.
class SaveNotice : public HudScene {
protected:
    void TearDown() override {
        eng::setWriteFaultForTesting(nullptr);
        HudScene::TearDown();
    }
    // Gives an empty string both when there is no notice and when the notice has no label as a
    // direct child.
    std::string shown() {
        eng::Node* notice = game->getChildByTag(PurchaseNotice::kTag);
        if (!notice)
            return "";
        for (eng::Node* child : notice->getChildren())
            if (auto* label = dynamic_cast<eng::Label*>(child))
                return label->getString();
        return "";
    }
    void save() {
        PlayerInfoManager::getInstance()->setUserInfo();
        PlayerInfoManager::getInstance()->flushSave();
    }
};

TEST_F(SaveNotice, AFailingSaveIsShownOnceEachTimeItStartsFailing) {
    const std::string text =
        TextUtils::getInstance()->getLocalString("configs/lab.property", "progress_not_kept", false);
    // An empty text would equal shown() with nothing on screen, and the later comparisons would
    // prove nothing.
    ASSERT_FALSE(text.empty());
    save();
    runFor(2);
    EXPECT_EQ(shown(), "") << "nothing to tell while saves land";
    eng::setWriteFaultForTesting([](const char*, const std::string& path) {
        return path.find("msg.json") != std::string::npos ? ENOSPC : 0;
    });
    save();
    runFor(1.5);
    EXPECT_EQ(shown(), text);
    // The notice is taken down by hand, so text found after the next save could only come from a
    // new one.
    if (eng::Node* notice = game->getChildByTag(PurchaseNotice::kTag))
        notice->removeFromParentAndCleanup(true);
    save();
    runFor(2);
    EXPECT_EQ(shown(), "") << "told once while it keeps failing";
    eng::setWriteFaultForTesting(nullptr);
    // This save goes through, which ends the first run of failures and makes the next failure a
    // new start.
    save();
    runFor(1.5);
    eng::setWriteFaultForTesting([](const char*, const std::string& path) {
        return path.find("msg.json") != std::string::npos ? ENOSPC : 0;
    });
    save();
    runFor(1.5);
    EXPECT_EQ(shown(), text) << "told again when it fails again after working";
}

} // namespace
