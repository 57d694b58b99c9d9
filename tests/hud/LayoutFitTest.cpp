// Every modal layer of the round at the three screens the game meets most (16:9, 4:3 and 16:10):
// its dim covers the whole window, and what it shows on its panel stays on the panel.
#include "HudScene.h"
#include "data/LocalText.h"

#include <algorithm>
#include <functional>
#include <sstream>

#include "Game/ConnonLayer.h"
#include "Game/FishGameLayer.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/NinePatchSprite.h"
#include "engine/nodes/Sprite.h"
#include "ui/CommonDialog.h"
#include "ui/CongratulationsLayer.h"
#include "ui/FishLoginScene.h"
#include "ui/FishUILayer.h"
#include "ui/GamePropGive.h"
#include "ui/HelpLayer.h"
#include "ui/HudModal.h"
#include "ui/LoginReward.h"
#include "ui/TestStoreLayer.h"
#include "ui/ZqGameButton.h"

using hudtest::HudScene;

namespace {

eng::Rect worldRect(const eng::Node* node) {
    const eng::Size s = node->getContentSize();
    const eng::Vec2 corners[4] = {node->convertToWorldSpace(eng::Vec2(0, 0)),
                                  node->convertToWorldSpace(eng::Vec2(s.width, 0)),
                                  node->convertToWorldSpace(eng::Vec2(0, s.height)),
                                  node->convertToWorldSpace(eng::Vec2(s.width, s.height))};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const eng::Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return eng::Rect(x0, y0, x1 - x0, y1 - y0);
}

bool contains(const eng::Rect& outer, const eng::Rect& inner, float slack = 1.f) {
    return inner.origin.x >= outer.origin.x - slack && inner.origin.y >= outer.origin.y - slack &&
           inner.getMaxX() <= outer.getMaxX() + slack && inner.getMaxY() <= outer.getMaxY() + slack;
}

std::string describe(const eng::Rect& r) {
    std::ostringstream out;
    out << "(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << " x " << r.size.height << ")";
    return out.str();
}

struct Screen {
    const char* window;
    eng::Size design; ///< what the window's aspect gives under the fixed-height rule
};

void PrintTo(const Screen& s, std::ostream* out) { *out << s.window; }

class LayoutFit : public HudScene, public ::testing::WithParamInterface<Screen> {
protected:
    eng::Size screenSize() const override { return GetParam().design; }
    void TearDown() override {
        HudScene::TearDown();
        // Other suites lay out for the default screen.
        GameScreen::forceSize(eng::Size(1136, 640));
        JsonDataUtil::setScreenSize(eng::Size(1136, 640));
    }

    eng::Rect window() const {
        const eng::Size w = director->getWinSize();
        return eng::Rect(0, 0, w.width, w.height);
    }

    /// The translucent colour layer straight under the modal layer, if it has one.
    static eng::Node* dimOf(eng::Node* layer) {
        for (eng::Node* child : layer->getChildren())
            if (auto* colour = dynamic_cast<eng::ColorLayer*>(child))
                if (colour->getOpacity() < 255)
                    return colour;
        return nullptr;
    }

    /// The first node two levels down that is smaller than the window and big enough to be a panel.
    eng::Node* panelOf(eng::Node* layer) const {
        const eng::Rect win = window();
        std::function<eng::Node*(eng::Node*, int)> search = [&](eng::Node* n, int depth) -> eng::Node* {
            for (eng::Node* child : n->getChildren()) {
                const eng::Size s = child->getContentSize();
                const bool fullWindow = s.width >= win.size.width - 1 && s.height >= win.size.height - 1;
                if (!fullWindow && s.width >= 200 && s.height >= 200)
                    return child;
                if (depth < 2)
                    if (eng::Node* hit = search(child, depth + 1))
                        return hit;
            }
            return nullptr;
        };
        return search(layer, 0);
    }

    /// Labels and buttons placed on the panel, outside it or over the rim of a framed panel; the
    /// close button that the layouts put on the top right corner is meant to stand over the rim and
    /// is left out.
    static std::vector<std::string> strays(eng::Node* panel) {
        std::vector<std::string> out;
        const eng::Size ps = panel->getContentSize();
        // The dialog frame's rim is 11 points wide; a plain colour block has none.
        const bool framed = dynamic_cast<eng::NinePatchSprite*>(panel) || dynamic_cast<ZqGameButton*>(panel);
        const float rim = framed ? 11.f : 0.f;
        const eng::Rect inside(rim, rim, ps.width - 2 * rim, ps.height - 2 * rim);
        for (eng::Node* child : panel->getChildren()) {
            auto* label = dynamic_cast<eng::Label*>(child);
            auto* button = dynamic_cast<ZqGameButton*>(child);
            if ((!label && !button) || !child->isVisible())
                continue;
#if defined(REEFSHOT_STAND_IN_TEXT)
            // Block text has no real font metrics, so a label's size says nothing about the shipped look.
            if (label)
                continue;
#endif
            const eng::Vec2 at = child->getPosition();
            if (button && std::abs(at.x - (ps.width - 15)) < 2 && std::abs(at.y - (ps.height - 15)) < 2)
                continue;
            const eng::Rect box = child->getBoundingBox();
            if (!contains(inside, box))
                out.push_back(
                    (label ? "label \"" + label->getString() + "\" " : "button " + child->getName() + " ") +
                    describe(box) + " on a panel of " + describe(inside));
        }
        return out;
    }

    /// Checks one layer: the dim (when `dimmed`) covers the window, the panel lies in the window and
    /// its labels and buttons lie on it.
    void check(eng::Node* layer, const std::string& what, bool dimmed = true) {
        ASSERT_NE(layer, nullptr) << what;
        if (dimmed) {
            eng::Node* dim = dimOf(layer);
            ASSERT_NE(dim, nullptr) << what << " has no dim";
            EXPECT_TRUE(contains(worldRect(dim), window(), 0.5f))
                << what << ": dim " << describe(worldRect(dim)) << " misses part of the window";
        }
        eng::Node* panel = panelOf(layer);
        ASSERT_NE(panel, nullptr) << what << " has no panel";
        EXPECT_TRUE(contains(window(), worldRect(panel))) << what << ": panel " << describe(worldRect(panel));
        for (const std::string& stray : strays(panel))
            ADD_FAILURE() << what << " at " << GetParam().window << ": " << stray;
    }

    /// Opens `layer` the way the game's sellers do and checks it, then closes it again.
    void checkShown(CommonLayer* layer, const std::string& what, bool dimmed = true) {
        ASSERT_TRUE(hudui::showModal(layer)) << what;
        check(layer, what, dimmed);
        backKey();
    }
};

TEST_P(LayoutFit, HudDialogsDimTheWholeWindowAndKeepTheirContentOnThePanel) {
    struct Opener {
        const char* button;
        int tag;
    } openers[] = {
        {"bomb", FishUILayer::kScreenBombTag}, {"passion", FishUILayer::kPassionTag},
        {"energy", FishUILayer::kEnergyTag},   {"summon", FishUILayer::kSummonTag},
        {"freeze", FishUILayer::kFrozenTag},
    };
    for (const Opener& o : openers) {
        tap(hudButton(o.button));
        check(game->getChildByTag(o.tag), o.button);
        backKey();
        ASSERT_EQ(game->getLayerStackSize(), 0u) << o.button;
    }

    tap(hudButton("setting"));
    check(game->getTopLayer(), "settings");
    backKey();
    backKey(); // no layer open: the exit offer
    check(game->getTopLayer(), "exit offer");
    backKey();
    ASSERT_EQ(game->getLayerStackSize(), 0u);
}

TEST_P(LayoutFit, RewardStoreHelpAndMessageLayersFitToo) {
    checkShown(HelpLayer::create(), "help");
    checkShown(CongratulationsLayer::create("You won 5000  coins"), "congratulations");
    checkShown(GamePropGive::createLayer(localText("ScreenString"),
                                         hudui::lines({"screengun_head", "screengun_end"}),
                                         "bg_quanpinyupao.png", localText("Confirm"), true, 8),
               "free bomb");
    checkShown(CommonDialog::create("", localText("exit_game"), {localText("Confirm")}, nullptr),
               "quit dialog");
    TestPurchase purchase;
    purchase.price = 6;
    purchase.item = 3;
    purchase.coins = 60000;
    purchase.order = "mall_order1700000000000";
    purchase.name = "buy coins";
    checkShown(TestStoreLayer::create(purchase), "test store");
    checkShown(LoginReward::create(), "login reward", false);
}

// The subsidy button hangs from the top edge beside the player panel: it must not cover it.
TEST_P(LayoutFit, FreeCoinsButtonLeavesThePlayerPanelClear) {
    player()->coins = 100;
    frame();
    eng::Node* freeCoins = hudButton("dibao");
    ASSERT_NE(freeCoins, nullptr);
    ASSERT_TRUE(freeCoins->isVisible());
    const eng::Node* panel = game->getGameLayer()->getConnonLayer()->getInfoPanel();
    ASSERT_NE(panel, nullptr);
    const eng::Rect a = worldRect(freeCoins), b = worldRect(panel);
    EXPECT_TRUE(a.origin.x >= b.getMaxX() - 0.5f || a.getMaxY() <= b.origin.y + 0.5f)
        << "FREE COINS " << describe(a) << " over the player panel " << describe(b);
    tap(freeCoins);
    check(game->getChildByTag(FishUILayer::kAssuranceTag), "free coins");
}

// The version in the title's corner: whole on screen and under no button.
TEST_P(LayoutFit, TitleVersionSitsInTheCornerClearOfTheButtons) {
    FishLoginScene* title = FishLoginScene::create();
    ASSERT_NE(title, nullptr);
    const eng::Node* version = title->getChildByTag(FishLoginScene::kVersionTag);
    ASSERT_NE(version, nullptr);
    const eng::Size win = director->getWinSize();
    const eng::Rect v = worldRect(version);
    EXPECT_TRUE(contains(eng::Rect(0, 0, win.width, win.height), v, 0.f)) << describe(v);
    std::function<void(const eng::Node*)> visit = [&](const eng::Node* node) {
        for (const eng::Node* child : node->getChildren()) {
            if (dynamic_cast<const ZqGameButton*>(child) && child->isVisible()) {
                const eng::Rect b = worldRect(child);
                EXPECT_FALSE(b.intersectsRect(v))
                    << "version " << describe(v) << " under a button " << describe(b);
            }
            visit(child);
        }
    };
    visit(title);
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutFit,
                         ::testing::Values(Screen{"1136x640", eng::Size(1136, 640)},
                                           Screen{"1024x768", eng::Size(960, 720)},
                                           Screen{"1280x800", eng::Size(1024, 640)}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::string("window") + info.param.window;
                         });

} // namespace
