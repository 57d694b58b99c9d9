#include "RoundFixture.h"

#include "Game/FishGameLayer.h"
#include "Game/FishGameScene.h"
#include "engine/runtime/Director.h"
#include "player/PlayerInfoManager.h"
#include "ui/LevelUpLayer.h"
#include "ui/LoginReward.h"

#include <vector>

namespace {

LevelUpLayer* levelUpOn(eng::Node* layer) {
    for (eng::Node* child : layer->getChildren())
        if (auto* l = dynamic_cast<LevelUpLayer*>(child))
            return l;
    return nullptr;
}

std::vector<LevelUpLayer*> levelUpsOn(eng::Node* layer) {
    std::vector<LevelUpLayer*> out;
    for (eng::Node* child : layer->getChildren())
        if (auto* l = dynamic_cast<LevelUpLayer*>(child))
            out.push_back(l);
    return out;
}

// The catch celebrations' glows, oldest first (they carry tag 201).
std::vector<eng::Node*> glowsOn(eng::Node* layer) {
    std::vector<eng::Node*> out;
    for (eng::Node* child : layer->getChildren())
        if (child->getTag() == 201)
            out.push_back(child);
    return out;
}

class LevelUp : public RoundFixture {
protected:
    FishGameLayer* openRound() {
        EXPECT_NE(startRoundOn(2026, 1, 1), nullptr);
        play(0.3);
        director->queueKey(eng::KeyCode::Back, true); // the day's login panel out of the way
        director->queueKey(eng::KeyCode::Back, false);
        frames(1);
        return round->getGameLayer();
    }
};

TEST_F(LevelUp, CatchThatRaisesTheLevelIsCelebratedWithItsBonusFor5Seconds) {
    ASSERT_NE(startRoundOn(2026, 1, 1), nullptr);
    play(0.3);
    director->queueKey(eng::KeyCode::Back, true); // the day's login panel out of the way
    director->queueKey(eng::KeyCode::Back, false);
    frames(1);

    FishGameLayer* play_ = round->getGameLayer();
    PlayerInfo* info = PlayerInfoManager::getInstance()->getPlayerInfo();
    const int levelBefore = info->player_level;
    const int64_t before = coins();

    // A small catch pays without a level: no celebration.
    play_->createGettingGold(0, 300, 300, 10, 1, 1001, false);
    EXPECT_EQ(levelUpOn(play_), nullptr);

    // A surplus this large makes the next small catch cross the threshold, yet just one level may
    // be gained.
    info->exp = 100000000;
    play_->createGettingGold(0, 300, 300, 10, 1, 1001, false);
    ASSERT_EQ(info->player_level, levelBefore + 1);
    LevelUpLayer* party = levelUpOn(play_);
    ASSERT_NE(party, nullptr);
    EXPECT_EQ(party->getLocalZOrder(), 20);
    EXPECT_EQ(party->getLevel(), info->player_level);
    EXPECT_GT(party->getBonus(), 0);
    // The 20 is the two catches at 10 coins each.
    EXPECT_EQ(coins(), before + 20 + party->getBonus()) << "the bonus is credited before it is shown";

    // 0.09 + 0.11 + 0.13 + 4.5 + 0.2 s, then it takes itself away.
    play(5.0);
    // The steps add up to 5.03 s: after 300 frames the layer is still there, and six more frames,
    // 5.1 s in all, outlast it.
    EXPECT_NE(levelUpOn(play_), nullptr);
    play(0.1);
    EXPECT_EQ(levelUpOn(play_), nullptr);
}

// Celebrations and level-ups overlap as designed: nothing is hidden or replaced; the only
// hand-over is the older glow, which stops turning when a newer celebration starts and goes with
// its own text.
TEST_F(LevelUp, OverlappingCelebrationsAndLevelUpsAllShow) {
    FishGameLayer* layer = openRound();
    ASSERT_NE(layer, nullptr);
    PlayerInfo* info = PlayerInfoManager::getInstance()->getPlayerInfo();

    info->exp = 1000000000;
    layer->createGettingGold(0, 300, 300, 10, 30, 1001, false);
    play(1.0);
    layer->createGettingGold(0, 300, 300, 10, 30, 1001, false);
    const std::vector<LevelUpLayer*> parties = levelUpsOn(layer);
    ASSERT_EQ(parties.size(), 2u) << "a second level-up does not replace the first";
    for (LevelUpLayer* p : parties) {
        EXPECT_EQ(p->getLocalZOrder(), 20);
        EXPECT_TRUE(p->isVisible());
    }
    std::vector<eng::Node*> glows = glowsOn(layer);
    ASSERT_EQ(glows.size(), 2u);
    for (eng::Node* g : glows)
        EXPECT_TRUE(g->isVisible()) << "no celebration hides under a level-up or a newer one";
    EXPECT_EQ(glows[0]->getNumberOfRunningActions(), 0u) << "the first glow stopped turning";
    EXPECT_GT(glows[1]->getNumberOfRunningActions(), 0u);

    // The first text ends 5.03 s after it began and takes the first glow with it.
    play(5.03 - 1.0 + 0.1);
    glows = glowsOn(layer);
    ASSERT_EQ(glows.size(), 1u);
    EXPECT_GT(glows[0]->getNumberOfRunningActions(), 0u) << "the glow left is the second one";
    EXPECT_EQ(levelUpsOn(layer).size(), 1u) << "each level-up leaves on its own clock";
}

} // namespace
