/*
 * Pays two small catches straight into a running round and watches the play layer's children for
 * the celebration: the first catch must bring none, the second, made with experience raised
 * beforehand, must add one with its bonus.
 */
#include "RoundFixture.h"

#include "Game/FishGameLayer.h"
#include "Game/FishGameScene.h"
#include "engine/runtime/Director.h"
#include "player/PlayerInfoManager.h"
#include "ui/LevelUpLayer.h"
#include "ui/LoginReward.h"

namespace {

LevelUpLayer* levelUpOn(eng::Node* layer) {
    for (eng::Node* child : layer->getChildren())
        if (auto* l = dynamic_cast<LevelUpLayer*>(child))
            return l;
    return nullptr;
}

class LevelUp : public RoundFixture {};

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

} // namespace
