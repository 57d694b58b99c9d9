// The round's own state lives exactly as long as its scope: figures and armed weapons never pass
// from one round to the next, and a late release of the previous round leaves the new one alone.
#include <gtest/gtest.h>

#include <memory>

#include "Game/PlayerOperateManager.h"
#include "Game/RoundScope.h"
#include "Game/RoundStats.h"
#include "Game/SuperLightManager.h"

TEST(RoundScope, GrantsBeforeARoundCountForItAndTheLastRoundNeverReachesTheNext) {
    RoundStats::betweenRounds() = RoundStats();
    RoundStats::get().granted(500, "coinpack"); // no round yet: credited at start
    {
        RoundScope first(1000);
        EXPECT_EQ(RoundStats::get().grantedCoins(), 500);
        EXPECT_EQ(RoundStats::get().startCoins(), 500) << "the coins before the credit";
        EXPECT_EQ(RoundStats::get().ledgerError(1000), 0);
        RoundStats::get().shot(30);
        SuperLightManager::getInstance()->setSuperConnonState(true);
        PlayerOperateManager::getInstance()->setPlayerEffectTimes(3);
    }
    EXPECT_EQ(RoundScope::lastEnded().shots(), 1) << "the summary still sees the round that ended";
    RoundScope second(970);
    EXPECT_EQ(RoundStats::get().shots(), 0);
    EXPECT_EQ(RoundStats::get().ledgerError(970), 0);
    EXPECT_FALSE(SuperLightManager::getInstance()->getSuperConnonState());
    EXPECT_EQ(PlayerOperateManager::getInstance()->getPlayerEffectTimes(), 0);
}

TEST(RoundScope, ThePreviousRoundReleasedLateLeavesTheNewOneLive) {
    auto previous = std::make_unique<RoundScope>(100);
    auto next = std::make_unique<RoundScope>(200);
    SuperLightManager::getInstance()->setSuperConnonState(true);
    previous.reset();
    ASSERT_EQ(RoundScope::current(), next.get());
    EXPECT_EQ(RoundStats::get().startCoins(), 200);
    EXPECT_TRUE(SuperLightManager::getInstance()->getSuperConnonState());
    next.reset();
    EXPECT_EQ(RoundScope::current(), nullptr);
    EXPECT_FALSE(SuperLightManager::getInstance()->getSuperConnonState());
}
