/*
 * Checks small pieces of a round one by one: sounds, the automatic player and the coin ledger. The
 * automatic player turns a view and a list of fish into an action and remembers its target between
 * calls, so a test changes the same view or list and asks again. The sound switches live in a
 * shared instance, which its test sets up first and destroys at the end.
 */
#include <gtest/gtest.h>

#include "Game/AutoPlayerBrain.h"
#include "Game/CatchRules.h"
#include "Game/PlayerOperateManager.h"
#include "Game/RoundStats.h"

TEST(CatchSound, FileByKind) {
    struct Case {
        int64_t kind;
        long draw;
        const char* file;
    } cases[] = {
        {1001, 0, "audio/Effect/FishDying01.mp3"},      {1014, 0, "audio/Effect/FishDying01.mp3"},
        {1015, 0, "audio/Effect/HitFish08.mp3"},        {1018, 0, "audio/Effect/HitFish11.mp3"},
        {1019, 0, "audio/Effect/HitFish12.mp3"},        {1020, 0, "audio/Effect/HitFish12.mp3"},
        {1000, 4, "audio/Effect/SoundBigScore00.mp3"},  {1021, 7, "audio/Effect/SoundBigScore01.mp3"},
        {1021, -3, "audio/Effect/SoundBigScore-1.mp3"},
    };
    // From 1015 to 1019 the file number is the kind less 1007, and 1020 shares 12 with 1019. Kinds
    // 1000 and 1021 use the draw's remainder by 2, which C++ keeps negative for -3, hence the -1
    // in the name.
    for (const Case& c : cases)
        EXPECT_EQ(catchrules::catchSoundFile(c.kind, c.draw), c.file) << c.kind;
}

TEST(PlayerOperateManager, OneCatchSoundAndNoCoinSoundPerBomb) {
    PlayerOperateManager* m = PlayerOperateManager::getInstance();
    m->setFullBoomState(false);
    m->setPlayerEffectTimes(1);
    EXPECT_TRUE(m->catchSoundAllowed());
    EXPECT_TRUE(m->coinSoundAllowed());
    m->setFullBoomState(true);
    // The count is already 1, so with the bomb on both sounds are held back.
    EXPECT_FALSE(m->catchSoundAllowed());
    EXPECT_FALSE(m->coinSoundAllowed());
    m->setPlayerEffectTimes(0); // a bought bomb starts over
    EXPECT_TRUE(m->catchSoundAllowed());
    EXPECT_TRUE(m->coinSoundAllowed());
    PlayerOperateManager::destoryInstance();
}

TEST(AutoPlayerBrain, HoldsOnTheBestFishInReachAndKeepsIt) {
    AutoPlayerBrain brain;
    AutoView view;
    view.width = 1136;
    view.height = 640;
    view.dt = 1.f / 60;
    view.coins = 100000;
    view.cannonIndex = 1;
    view.cannonCosts = {10, 20, 30};
    std::vector<AutoFish> fish = {
        {1, 300, 300, 5.f},
        {2, 600, 400, 9.f},
        {3, 1200, 300, 99.f}, // off screen
        {4, 500, 60, 99.f},   // down at the platform
    };
    // Fish 3 and 4 are worth far more but out of reach, which leaves 9 against 5.
    AutoAction a = brain.decide(view, fish);
    EXPECT_TRUE(a.hold);
    EXPECT_EQ(brain.targetId(), 2);
    EXPECT_FLOAT_EQ(a.x, 600.f);
    fish[1].value = 6.f; // now worse than fish 1 but not by twice: stay on it
    brain.decide(view, fish);
    EXPECT_EQ(brain.targetId(), 2);
    fish.clear();
    // The remembered target is no longer in the list, so the finger must lift.
    EXPECT_FALSE(brain.decide(view, fish).hold);
}

TEST(AutoPlayerBrain, ArmedBeamLetsGoAndDialogsAreClosed) {
    AutoPlayerBrain brain;
    AutoView view;
    view.width = 1136;
    view.height = 640;
    view.dt = 1.f / 60;
    view.superArmed = true;
    std::vector<AutoFish> fish = {{1, 300, 300, 5.f}};
    // The fish is in reach, so the armed beam alone causes the release.
    EXPECT_FALSE(brain.decide(view, fish).hold);
    view.dialogOpen = true;
    EXPECT_TRUE(brain.decide(view, fish).closeDialog);
}

TEST(AutoPlayerBrain, LowCoinsWalkTowardsTheCheapestCannon) {
    AutoPlayerBrain brain;
    AutoView view;
    view.width = 1136;
    view.height = 640;
    view.dt = 1.f / 60;
    view.coins = 50; // 20 x 5 > 50: too dear
    view.cannonIndex = 2;
    view.cannonCosts = {1, 10, 20, 30};
    AutoAction a = brain.decide(view, {});
    // The step is one place at a time, from index 2 to 1, though the cheapest cannon is at index
    // 0. It needs no fish.
    EXPECT_EQ(a.cannonStep, -1);
}

TEST(RoundStats, LedgerBalancesOnlyWhenEveryCoinIsAccounted) {
    RoundStats s;
    s.begin(10000);
    s.shot(30);
    s.won(200);
    s.granted(10, "trickle");
    EXPECT_EQ(s.ledgerError(10180), 0);
    // 10000 - 30 + 200 + 10 is 10180; the error is the expected balance less the actual one, so
    // missing coins count as positive.
    EXPECT_EQ(s.ledgerError(10170), 10);
    StateHash a, b;
    a.add(int64_t{5});
    a.add(1.5f);
    b.add(int64_t{5});
    b.add(1.25f);
    // 1.5 and 1.25 share the whole part 1, so the hash must take in the fraction.
    EXPECT_NE(a.value(), b.value());
}
