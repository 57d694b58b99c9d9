// One process, three rounds, left in the two ways a player leaves: the settings' Home and the exit
// offer's Leave. Each round must start as the first did; only the player's record carries over.
#include "RoundFixture.h"

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "Game/Components.h"
#include "Game/FishGameScene.h"
#include "Game/PlayerOperateManager.h"
#include "Game/RoundStats.h"
#include "Game/SuperLightManager.h"
#include "artemis/Entity.h"
#include "artemis/EntityManager.h"
#include "artemis/GroupManager.h"
#include "artemis/World.h"
#include "engine/runtime/Director.h"
#include "player/PlayerInfoManager.h"
#include "ui/FishSettingUILayer.h"
#include "ui/GameExitLayer.h"
#include "ui/LaunchOptions.h"
#include "ui/LoginReward.h"

namespace {

// A fish on screen: kind, serial and position rounded to whole points. The wall clock is read in
// whole milliseconds, so a later round's timetable may sit a fraction of a millisecond apart.
using SpawnRecord = std::tuple<std::string, int64_t, int, int>;

class ThreeRounds : public RoundFixture {
protected:
    void SetUp() override {
        LaunchOptions seeded;
        seeded.seedGiven = true;
        seeded.seed = 4242;
        applyLaunchOptions(seeded);
        RoundFixture::SetUp();
    }

    std::vector<SpawnRecord> fishOnScreen() const {
        std::vector<SpawnRecord> out;
        artemis::World* world = round->getWorld();
        artemis::EntityManager* em = world->getEntityManager();
        for (int id = 0; id < em->getTotalCreated(); ++id) {
            artemis::Entity* e = em->getEntity(id);
            if (!e)
                continue;
            const std::string group = world->getGroupManager()->getGroupOf(*e);
            auto* pos = e->getComponent<PositionComponent>();
            auto* data = e->getComponent<DataComponent>();
            if (group.size() == 4 && pos && data)
                out.emplace_back(group, data->serial, static_cast<int>(std::lround(pos->x)),
                                 static_cast<int>(std::lround(pos->y)));
        }
        return out;
    }

    // What a round looks like from its start: fresh figures, timers at zero, nothing armed; then a
    // few seconds of holding the finger on the sea, after which the ledger must still balance.
    std::vector<SpawnRecord> playOneRound(int64_t coinsAtStart) {
        EXPECT_EQ(coins(), coinsAtStart) << "the player's coins carry over between rounds";
        const RoundStats& stats = RoundStats::get();
        EXPECT_EQ(stats.startCoins(), coinsAtStart);
        EXPECT_EQ(stats.shots(), 0);
        EXPECT_EQ(stats.wonCoins(), 0);
        EXPECT_LE(stats.frames(), 1);
        EXPECT_LT(FishGameScene::fish_collect_time, 0.5f);
        EXPECT_FALSE(round->cycle().inFormationWave());
        EXPECT_FALSE(SuperLightManager::getInstance()->getSuperConnonState());
        EXPECT_FALSE(PlayerOperateManager::getInstance()->getFullBoomState());

        // The day's first round opens the login reward; this player closes it.
        play(0.5);
        if (onScene<LoginReward>()) {
            director->queueKey(eng::KeyCode::Back, true);
            director->queueKey(eng::KeyCode::Back, false);
        }
        frames(1);
        EXPECT_EQ(onScene<LoginReward>(), nullptr);
        play(3.5);
        const std::vector<SpawnRecord> spawns = fishOnScreen();
        director->queueTouch(eng::TouchPhase::Began, 1, eng::Vec2(560, 420));
        play(2.0);
        director->queueTouch(eng::TouchPhase::Ended, 1, eng::Vec2(560, 420));
        frames(1);
        EXPECT_GT(RoundStats::get().shots(), 0) << "the held finger fired";
        EXPECT_EQ(RoundStats::get().ledgerError(coins()), 0) << "the round's ledger balances";

        // Left armed and mid-bomb: the next round must not inherit either.
        SuperLightManager::getInstance()->setSuperConnonState(true);
        PlayerOperateManager::getInstance()->setFullBoomState(true);
        return spawns;
    }
};

} // namespace

TEST_F(ThreeRounds, EachRoundStartsAsTheFirstWhetherLeftByHomeOrByLeave) {
    ASSERT_NE(startRoundOn(2026, 3, 10), nullptr);
    const std::vector<SpawnRecord> first = playOneRound(coins());
    ASSERT_FALSE(first.empty()) << "fish swim within four seconds";

    // Home from the settings layer.
    auto* settings = FishSettingUILayer::create();
    ASSERT_NE(settings, nullptr);
    round->addChild(settings, 10);
    settings->HomeCallBack();
    frames(2);
    int64_t carried = coins();
    ASSERT_NE(pressStart(), nullptr);
    EXPECT_EQ(playOneRound(carried), first) << "the same seed gives the same spawns in the second round";

    // Leave from the exit offer (the back key opens it).
    director->queueKey(eng::KeyCode::Back, true);
    director->queueKey(eng::KeyCode::Back, false);
    frames(1);
    auto* exitLayer = dynamic_cast<GameExitLayer*>(round->getChildByTag(11));
    ASSERT_NE(exitLayer, nullptr);
    exitLayer->ExitCallback();
    frames(2);
    carried = coins();
    ASSERT_NE(pressStart(), nullptr);
    EXPECT_EQ(playOneRound(carried), first) << "and in the third";
}
