#include "RoundFixture.h"

#include <string>

#include "Game/FishGameScene.h"
#include "data/JsonDataUtil.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Director.h"
#include "player/CommonGlobal.h"
#include "player/PlayerInfoManager.h"
#include "ui/CongratulationsLayer.h"
#include "ui/LoginReward.h"
#include "ui/ZqGameButton.h"

namespace {

// Box k pays (k + 1) x 100 here, so every payment names its box.
int64_t goldOf(int k) { return (k + 1) * 100; }

// What a box looks like: S stamped (claimed), E enabled (today's, claimable), D dimmed (future),
// M dimmed and past (a day whose panel was closed unpaid: missed, never shown as claimed).
std::string boxStates(const LoginReward* panel) {
    const int today = eng::UserDefault::getInstance()->getIntegerForKey("LoginDaily", 0);
    std::string out;
    for (int k = 0; k < LoginReward::kDays; ++k) {
        const ZqGameButton* box = panel->getDayBox(k);
        const bool stamped = panel->getStamp(k) && panel->getStamp(k)->isVisible();
        if (stamped && !box->isEnabled())
            out += 'S';
        else if (!stamped && box->isEnabled() && box->getOpacity() == 255)
            out += 'E';
        else if (!stamped && !box->isEnabled() && box->getOpacity() == 175)
            out += k + 1 < today ? 'M' : 'D';
        else
            out += '?';
    }
    return out;
}

struct Day {
    int year, month, day;
    int presetStreak;  // "LoginDaily" forced before the start (-99: left alone)
    const char* boxes; // nullptr: no panel that day
    int claim;         // box to tap (-1: close the panel unclaimed)
    int streakAfter;   // "LoginDaily" once the day is done
};

class LoginStreak : public RoundFixture {
protected:
    // Plays one day: the title scene's new-day check, the round, the panel and the player's choice.
    void playDay(const Day& d) {
        SCOPED_TRACE(std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day));
        if (d.presetStreak != -99)
            setKey("LoginDaily", d.presetStreak);
        ASSERT_NE(startRoundOn(d.year, d.month, d.day), nullptr);
        auto& table = JsonDataUtil::getInstance()->m_dailyLoginConfig.m_datas;
        for (int k = 0; k < LoginReward::kDays; ++k)
            table[k].gold = static_cast<int32_t>(goldOf(k));
        play(0.3);
        LoginReward* panel = onScene<LoginReward>();
        if (!d.boxes) {
            EXPECT_EQ(panel, nullptr) << "once paid, the panel is not offered again that day";
            return;
        }
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(boxStates(panel), d.boxes);
        const int64_t before = coins();
        const int recvBefore = key("LoginRecv");
        if (d.claim < 0) {
            tapNode(panel->getCloseButton());
            EXPECT_EQ(onScene<LoginReward>(), nullptr);
        } else {
            tapNode(panel->getDayBox(d.claim));
            if (d.boxes[d.claim] != 'E') {
                // Not claimable: nothing is paid and no popup comes.
                EXPECT_EQ(coins(), before);
                EXPECT_EQ(onScene<CongratulationsLayer>(), nullptr);
            } else {
                EXPECT_EQ(coins(), before + goldOf(d.claim));
                EXPECT_EQ(boxStates(panel)[d.claim], 'S');
                // Day 7 ends the streak through "LoginDaily" alone.
                EXPECT_EQ(key("LoginRecv"), d.claim == LoginReward::kDays - 1 ? recvBefore : 1);
                CongratulationsLayer* note = onScene<CongratulationsLayer>();
                ASSERT_NE(note, nullptr);
                EXPECT_EQ(note->getMessage(), "You won " + std::to_string(goldOf(d.claim)) + " coins");
                tapNode(note->getConfirmButton());
                EXPECT_EQ(onScene<CongratulationsLayer>(), nullptr);
                EXPECT_EQ(onScene<LoginReward>(), nullptr) << "the popup closes the panel with it";
            }
        }
        EXPECT_EQ(key("LoginDaily"), d.streakAfter);
    }
};

TEST_F(LoginStreak, GrowsDayByDayAcrossTheMonthTurnAndBreaksOnASkippedDay) {
    const Day days[] = {
        {2026, 1, 1, -99, "EDDDDDD", 0, 1}, // first start ever (the launch ran the title today)
        {2026, 1, 1, -99, nullptr, 0, 1},   // again the same day: no panel
        {2026, 1, 2, -99, "SEDDDDD", 1, 2},
        {2026, 1, 30, -99, "EDDDDDD", 0, 1}, // four weeks away: day 1 again
        {2026, 1, 31, -99, "SEDDDDD", 1, 2},
        {2026, 2, 1, -99, "SSEDDDD", 2, 3},  // the month turns: still the next day
        {2026, 2, 3, -99, "EDDDDDD", 0, 1},  // a day skipped: the streak starts again
        {2026, 2, 4, -99, "SEDDDDD", -1, 2}, // closed unclaimed: the day's box is forfeited ...
        {2026, 2, 4, -99, nullptr, 0, 2},    // ... so the next start that day offers no panel
        {2026, 2, 5, -99, "SMEDDDD", 2, 3},  // the streak moves on; the forfeited day reads missed
        {2026, 2, 6, -99, "SMSEDDD", 3, 4},
    };
    for (const Day& d : days)
        playDay(d);
}

TEST_F(LoginStreak, SeventhDayEndsTheStreakOncePaid) {
    const Day days[] = {
        {2026, 3, 1, -99, "EDDDDDD", 0, 1},
        {2026, 3, 2, 6, "SSSSSSE", 6, 0}, // day 7 claimed: the next day is day 1
        {2026, 3, 2, -99, nullptr, 0, 0}, // and nothing more that day
        {2026, 3, 3, -99, "EDDDDDD", 0, 1},
        {2026, 3, 4, 6, "SSSSSSE", -1, 7},    // day 7 closed unclaimed is forfeited ...
        {2026, 3, 5, -99, "DDDDDDD", -1, -1}, // ... the streak's end: nothing to claim that day
        {2026, 3, 6, -99, "EDDDDDD", 0, 1},   // and then the streak starts again
    };
    for (const Day& d : days)
        playDay(d);
}

TEST_F(LoginStreak, TheFirstBonusWaitsForAPlayerWhoLeftFromTheTitle) {
    // The launch ran the title's new-day check; the player quit there. A new process that day
    // has no first-start flag, but the box was never paid.
    CommonGlobal::getInstance()->setDayLoginTimes(0);
    playDay({2026, 1, 1, -99, "EDDDDDD", 0, 1});
    CommonGlobal::getInstance()->setDayLoginTimes(0);
    playDay({2026, 1, 2, -99, "SEDDDDD", 1, 2});
}

TEST_F(LoginStreak, ARecordAtTheTopStaysThereWhenTheBonusIsPaid) {
    ASSERT_NE(startRoundOn(2026, 1, 1), nullptr);
    play(0.3);
    LoginReward* panel = onScene<LoginReward>();
    ASSERT_NE(panel, nullptr);
    PlayerInfoManager::getInstance()->getPlayerInfo()->coins = INT64_MAX - 1;
    tapNode(panel->getDayBox(0));
    EXPECT_EQ(coins(), INT64_MAX);
}

TEST_F(LoginStreak, ReopenedTheSameDayTodaysBoxStaysClaimed) {
    setKey("LoginRecv", 1); // yesterday's box was paid
    playDay({2026, 1, 2, 2, "SSEDDDD", 2, 3});
    EXPECT_EQ(key("LoginRecv"), 1);
    LoginReward* again = LoginReward::create();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(boxStates(again), "SSSDDDD");
}

} // namespace
