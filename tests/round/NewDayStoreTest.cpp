#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "../Game/ScratchFiles.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Clock.h"
#include "player/CommonGlobal.h"
#include "player/PlayerInfoManager.h"
#include "ui/FishLoginScene.h"

namespace {
// Gives local noon in milliseconds, well away from midnight, where a small shift would change the
// date. The -1 leaves it to mktime to work out daylight saving for that day.
int64_t localNoon(int year, int month, int day) {
    struct tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&t)) * 1000;
}

class NewDayStore : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/reefshot_newday_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = std::string(tmpl) + "/";
        eng::FileUtils::getInstance()->setWritablePath(m_dir);
        // Dropping the instance after the path is set makes the next access start from the new,
        // empty directory instead of keys held in memory.
        eng::UserDefault::destroyInstance();
    }
    void TearDown() override {
        eng::Clock::useReal();
        eng::UserDefault::destroyInstance();
        // Pending saves must finish before the directory is removed, or a late write could meet a
        // missing path or leave files behind.
        simtest::waitForSaves();
        std::string cmd = "rm -rf '" + m_dir + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    NewDayResult startOn(int year, int month, int day) {
        eng::Clock::useSimulated(localNoon(year, month, day));
        // Cleared first, so that a 1 afterwards can only come from this start.
        CommonGlobal::getInstance()->setDayLoginTimes(0);
        return FishLoginScene::runNewDayCheck();
    }
    // The fallback of -99 keeps a missing key apart from a stored 0.
    int key(const char* k) { return eng::UserDefault::getInstance()->getIntegerForKey(k, -99); }
    std::string m_dir;
};
} // namespace

TEST_F(NewDayStore, DailyKeysFollowTheCalendarAcrossMonths) {
    PlayerInfoManager* players = PlayerInfoManager::getInstance();

    EXPECT_TRUE(startOn(2026, 3, 5).newDay); // first start ever
    EXPECT_EQ(key("LoginDaily"), 1);
    EXPECT_EQ(key("day"), 5);
    EXPECT_TRUE(players->getGiveScreenGun());
    EXPECT_EQ(CommonGlobal::getInstance()->getDayLoginTimes(), 1);

    // A marker value: it must survive a second start on the same day and be reset to 0 by the next
    // new day.
    eng::UserDefault::getInstance()->setIntegerForKey("dibao", 1);
    EXPECT_FALSE(startOn(2026, 3, 5).newDay); // same day: keys stay, no free bomb
    EXPECT_EQ(key("dibao"), 1);
    EXPECT_EQ(key("LoginDaily"), 1);
    EXPECT_FALSE(players->getGiveScreenGun());
    EXPECT_EQ(CommonGlobal::getInstance()->getDayLoginTimes(), 0);

    eng::UserDefault::getInstance()->setIntegerForKey("LoginRecv", 1); // day 1 paid
    EXPECT_TRUE(startOn(2026, 3, 6).newDay);
    EXPECT_EQ(key("LoginDaily"), 2);
    EXPECT_EQ(key("LoginRecv"), 0);
    EXPECT_EQ(key("dibao"), 0);

    // The same day of the next month is a new day, and the month's gap breaks the streak.
    const NewDayResult r = startOn(2026, 4, 6);
    EXPECT_TRUE(r.newDay);
    EXPECT_TRUE(r.streakBroken);
    EXPECT_EQ(key("LoginDaily"), 1);
    EXPECT_EQ(key("day"), 6);

    // The gap from 6 to 30 April puts the streak back to 1, so once that day is paid, 1 May must
    // give 2.
    EXPECT_TRUE(startOn(2026, 4, 30).newDay);
    eng::UserDefault::getInstance()->setIntegerForKey("LoginRecv", 1);
    EXPECT_TRUE(startOn(2026, 5, 1).newDay); // a month turn, one day later: the streak holds
    EXPECT_EQ(key("LoginDaily"), 2);

    // A stored day in the future (the clock was set back) does not hold the rewards until then.
    const NewDayResult back = startOn(2026, 4, 20);
    EXPECT_TRUE(back.newDay);
    EXPECT_EQ(CommonGlobal::getInstance()->getDayLoginTimes(), 1);
    EXPECT_EQ(key("day"), 20);
    // The earlier date has replaced the stored one, so a second start on it is an ordinary
    // same-day start and gives nothing again.
    EXPECT_FALSE(startOn(2026, 4, 20).newDay);
}

// A start that never reaches its exit (killed on the title) must still have kept its new day: the
// next start the same day is no new day and brings no second free bomb.
TEST_F(NewDayStore, ANewDayIsKeptWithoutWaitingForTheExit) {
    EXPECT_TRUE(startOn(2026, 3, 5).newDay);
    eng::UserDefault::destroyInstance(); // the values no flush asked for are lost, as in a kill
    EXPECT_FALSE(startOn(2026, 3, 5).newDay);
    EXPECT_EQ(key("day"), 5);
    EXPECT_EQ(key("LoginDaily"), 1);
    EXPECT_FALSE(PlayerInfoManager::getInstance()->getGiveScreenGun());
}
