// The help screen: what the fish guide says of each kind, and the layer's behaviour in the round.
#include "HudScene.h"

#include <algorithm>
#include <functional>

#include "engine/nodes/Label.h"
#include "ui/FishGuide.h"
#include "ui/FishUILayer.h"
#include "ui/HelpLayer.h"

using hudtest::HudScene;

namespace {

// A pair of equal factors gives one number, other pairs a range with the smaller first. At room
// rate 20 the factors 30 and 40 become 15 and 20, while a rate of 0 leaves them undivided. The
// chance bounds include their lower end: 0.1 is High but 0.0999 is Medium, and 0.04 is still
// Medium while 0.0277 is Low.
TEST(FishGuide, PayoutIsTheFactorOverTheShotAndChanceComesFromTheProbability) {
    struct Case {
        int lo, hi, roomRate;
        float probability;
        // The escapes are the multiplication sign and, between two numbers, an en dash.
        const char* payout;
        fishguide::Chance chance;
    } const cases[] = {
        {4, 4, 10, 0.24225f, "\u00d74", fishguide::Chance::High},
        {9, 10, 10, 0.1f, "\u00d79\u201310", fishguide::Chance::High},
        {10, 12, 10, 0.0999f, "\u00d710\u201312", fishguide::Chance::Medium},
        {18, 22, 10, 0.04f, "\u00d718\u201322", fishguide::Chance::Medium},
        {30, 40, 20, 0.0277f, "\u00d715\u201320", fishguide::Chance::Low}, // a dearer room halves it
        {40, 30, 0, 0.f, "\u00d730\u201340", fishguide::Chance::Low},      // reversed pair, no room rate
    };
    for (const Case& c : cases) {
        FishModel fish;
        fish.id = 1000;
        fish.reslId = 1000;
        fish.name = "Yellow Fry";
        fish.rate = {c.lo, c.hi};
        fish.defeatProbability = c.probability;
        const fishguide::Row row = fishguide::rowFor(fish, c.roomRate);
        EXPECT_EQ(fishguide::payoutText(row), c.payout) << c.lo << "-" << c.hi << " at " << c.roomRate;
        EXPECT_EQ(row.chance, c.chance) << c.probability;
        EXPECT_EQ(row.frame, "fish_1000_01.png");
    }
}

class Help : public HudScene {
protected:
    // Looked up anew at each call, so it turns null once the layer has left the scene.
    HelpLayer* help() { return dynamic_cast<HelpLayer*>(game->getChildByTag(HelpLayer::kTag)); }
    // Counts matches at any depth below root, without root itself. The fixture's find() stops at
    // the first match and cannot show that every fish has its line.
    int countNamed(eng::Node* root, const std::string& name) {
        int n = 0;
        for (eng::Node* child : root->getChildren())
            n += (child->getName() == name) + countNamed(child, name);
        return n;
    }
};

// The number of name lines and of fact lines must both equal the number of fish in room one.
TEST_F(Help, ListsEveryFishOfTheRoomAndClosesLikeAnyLayer) {
    ASSERT_NE(HelpLayer::toggle(), nullptr);
    ASSERT_NE(help(), nullptr);
    EXPECT_EQ(game->getTopLayer(), help());
    EXPECT_EQ(countNamed(help()->getPanel(), "fish name"), static_cast<int>(roomOne().fishId.size()));
    EXPECT_EQ(countNamed(help()->getPanel(), "fish facts"), static_cast<int>(roomOne().fishId.size()));

    // Touches stop at the help: the HUD's bomb button under it opens nothing.
    tap(hudButton("bomb"));
    EXPECT_EQ(game->getChildByTag(FishUILayer::kScreenBombTag), nullptr);
    // The round waits while the player reads: no time passes on the game's clock.
    const double before = FishGameScene::fish_collect_time;
    // Two clocks are watched, the scene's own collect time and the server time, as both must stand
    // still under the help.
    const int64_t clockBefore = CommonGlobal::getInstance()->getServerTime();
    // The director still runs 60 frames here; it is the game's time that is held, which is why the
    // values are compared for exact equality.
    runFor(1.0);
    EXPECT_EQ(FishGameScene::fish_collect_time, before);
    EXPECT_EQ(CommonGlobal::getInstance()->getServerTime(), clockBefore);

    backKey();
    EXPECT_EQ(help(), nullptr);
    EXPECT_EQ(game->getLayerStackSize(), 0u);
    runFor(1.0);
    EXPECT_GT(FishGameScene::fish_collect_time, before) << "and goes on once it is closed";
    EXPECT_GT(CommonGlobal::getInstance()->getServerTime(), clockBefore);
    // Pressed twice, F1 closes what it opened.
    ASSERT_NE(HelpLayer::toggle(), nullptr);
    // The second toggle returns null because it closes the layer. One frame then runs before the
    // scene and the layer stack are checked.
    EXPECT_EQ(HelpLayer::toggle(), nullptr);
    frame();
    EXPECT_EQ(help(), nullptr);
    EXPECT_EQ(game->getLayerStackSize(), 0u);
}

// The help lines carry their text keys as node names, so a missing line is reported by its key.
TEST_F(Help, ExplainsTheScreenAndEveryFishPictureIsReadable) {
    ASSERT_NE(HelpLayer::toggle(), nullptr);
    eng::Node* panel = help()->getPanel();
    for (const char* key : {"help_powerups", "help_bet", "help_energy", "help_tasks", "help_countdown"}) {
        eng::Node* line = find(panel, key);
        ASSERT_NE(line, nullptr) << key;
        EXPECT_GE(line->getBoundingBox().getMinY(), 20.f) << key << " runs off the panel";
    }
    // Every picture fills most of its cell one way or the other: a wide fish is not shrunk to a speck.
    int pictures = 0;
    // A std::function, captured by reference, because the lambda has to call itself by name.
    std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
        for (eng::Node* child : n->getChildren()) {
            if (child->getName() == "fish picture") {
                ++pictures;
                const eng::Rect box = child->getBoundingBox();
                // The larger of the two ratios to the 84 x 40 cell counts. A picture of 80 x 16
                // gives 0.95 and 0.4 and passes; one of 40 x 18 gives about 0.48 and 0.45 and
                // fails.
                EXPECT_GT(std::max(box.size.width / 84.f, box.size.height / 40.f), 0.5f);
            }
            walk(child);
        }
    };
    walk(panel);
    // Without this count the test would also pass if the walk met no picture at all.
    EXPECT_EQ(pictures, static_cast<int>(roomOne().fishId.size()));
}

// Layers stack: the help opens over the drawer, and one press of the back key removes just the
// topmost.
TEST_F(Help, OpensFromTheSettingsDrawerAboveIt) {
    tap(hudButton("setting"));
    eng::Node* settings = game->getTopLayer();
    // An assertion that fails inside tap() ends tap() alone, so the drawer is checked here before
    // its button is looked up.
    ASSERT_NE(settings, nullptr);
    tap(find(settings, "help_01.png"));
    ASSERT_NE(help(), nullptr);
    EXPECT_EQ(game->getTopLayer(), help());
    backKey();
    EXPECT_EQ(game->getTopLayer(), settings) << "the drawer is still there under it";
}

} // namespace
