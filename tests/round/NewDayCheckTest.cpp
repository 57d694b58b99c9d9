/*
 * Runs the day check over a table of fixed dates and steps the loading bar by hand, one call per
 * frame. The day check gets the current and the stored day together in one input, so the expected
 * results do not depend on the day the tests run. The loading bar keeps its progress between
 * calls, so a fresh one is made for each run, and a true result from its frame call marks the
 * moment to change scenes.
 */
#include <gtest/gtest.h>

#include "ui/LoadingProgress.h"
#include "ui/NewDayCheck.h"

#include <algorithm>

TEST(NewDayCheck, CalendarDatesDecideNewDaysAndBrokenStreaks) {
    const int32_t jan31 = localDayNumber(2026, 1, 31);
    const int32_t feb1 = localDayNumber(2026, 2, 1);
    const int32_t feb28 = localDayNumber(2026, 2, 28);
    const int32_t mar5 = localDayNumber(2026, 3, 5);
    const int32_t apr5 = localDayNumber(2026, 4, 5);
    // Day numbers count on through month ends, so a difference of 1 means the next day even from
    // January 31 to February 1.
    EXPECT_EQ(feb1 - jan31, 1);
    EXPECT_EQ(localDayNumber(1970, 1, 1), 0);

    struct Case {
        const char* what;
        // The values are today's day number and day of the month, the stored day of the month and
        // day number, the streak day, whether it was paid and, where given, whether its panel was
        // closed unpaid.
        NewDayInput in;
        bool newDay, broken;
        int32_t loginDaily;
        int32_t missedDay = 0;
    } cases[] = {
        {"first start ever", {mar5, 5, 0, 0, 0, 0}, true, false, 1},
        {"next day", {mar5 + 1, 6, 5, mar5, 3, 1}, true, false, 4},
        {"next day, yesterday's box unpaid", {mar5 + 1, 6, 5, mar5, 3, 0}, true, false, 3},
        {"a day skipped", {mar5 + 2, 7, 5, mar5, 3, 1}, true, true, 1},
        {"a day skipped, unpaid", {mar5 + 2, 7, 5, mar5, 3, 0}, true, true, 1},
        {"same day", {mar5, 5, 5, mar5, 3, 0}, false, false, 3},
        {"streak end wraps", {mar5 + 1, 6, 5, mar5, 7, 1}, true, false, -1},
        {"seventh day unpaid stays on offer", {mar5 + 1, 6, 5, mar5, 7, 0}, true, false, 7},
        // A panel shown and closed unpaid forfeits its day: the streak moves on past it.
        {"next day, yesterday's panel closed unpaid", {mar5 + 1, 6, 5, mar5, 3, 0, 1}, true, false, 4, 3},
        {"seventh day closed unpaid", {mar5 + 1, 6, 5, mar5, 7, 0, 1}, true, false, -1, 7},
        {"a day skipped after a closed panel", {mar5 + 2, 7, 5, mar5, 3, 0, 1}, true, true, 1},
        {"same day, panel closed", {mar5, 5, 5, mar5, 3, 0, 1}, false, false, 3},
        {"after the seventh was paid", {mar5 + 1, 6, 5, mar5, 0, 1}, true, false, 1},
        {"same day of the next month", {apr5, 5, 5, mar5, 3, 1}, true, true, 1},
        {"month turn, next day", {feb1, 1, 31, jan31, 2, 1}, true, false, 3},
        {"month turn, day skipped", {localDayNumber(2026, 3, 1), 1, 28, feb28 - 1, 2, 1}, true, true, 1},
        {"clock set back", {mar5 - 1, 4, 5, mar5, 3, 1}, true, true, 1},
        {"clock set back a year", {mar5 - 365, 5, 5, mar5, 3, 0}, true, true, 1},
        {"older build: same day", {mar5, 5, 5, 0, 3, 0}, false, false, 3},
        {"older build: next day", {mar5 + 1, 6, 5, 0, 3, 1}, true, false, 4},
        {"older build: gap", {mar5 + 3, 8, 5, 0, 3, 1}, true, true, 1},
    };
    // From day 3, the next day gives 4 if it was paid, 3 if it is still on offer, and 4 with
    // missedDay 3 if its panel was closed unpaid. Day 7 moves on to -1, and a gap or a clock set
    // back restarts at 1. The older build rows have no stored day number, so the days of the month
    // decide: 5 to 6 is the next day, 5 to 8 a gap.
    for (const Case& c : cases) {
        NewDayResult r = checkNewDay(c.in);
        EXPECT_EQ(r.newDay, c.newDay) << c.what;
        EXPECT_EQ(r.streakBroken, c.broken) << c.what;
        EXPECT_EQ(r.loginDaily, c.loginDaily) << c.what;
        EXPECT_EQ(r.missedDay, c.missedDay) << c.what;
    }
}

TEST(LoadingProgress, ReplacesTheSceneExactlyOnceOnFrameSixtySeven) {
    LoadingProgress p;
    int transitions = 0, frameOfTransition = 0;
    // The loop runs far past frame 67 with loading still done, so a second transition would be
    // counted.
    for (int f = 1; f <= 200; ++f) {
        if (p.frame(true)) {
            ++transitions;
            frameOfTransition = f;
            EXPECT_EQ(p.width(), 402);
        }
    }
    EXPECT_EQ(transitions, 1);
    EXPECT_EQ(frameOfTransition, 67);

    LoadingProgress waiting; // not loaded yet: the bar waits at its end and moves on once loaded
    // 70 frames are more than the 67 the bar needs, so only the missing load holds it back.
    for (int f = 1; f <= 70; ++f)
        EXPECT_FALSE(waiting.frame(false));
    EXPECT_EQ(waiting.width(), 402);
    EXPECT_TRUE(waiting.frame(true));
}

// A slow load: the bar shows the share done, never more, and the round starts only when it is all done.
TEST(LoadingProgress, TheBarFollowsTheWorkDoneAndNeverRunsAhead) {
    LoadingProgress p;
    const int totalFrames = 150; // the work takes longer than the bar's 67 frames
    int frameOfTransition = 0;
    for (int f = 1; f <= 300 && !frameOfTransition; ++f) {
        const double share = std::min(1.0, static_cast<double>(f) / totalFrames);
        const bool loaded = f >= totalFrames;
        if (p.frame(loaded, share)) {
            frameOfTransition = f;
        } else {
            EXPECT_LE(p.width(), static_cast<int>(share * 402)) << "frame " << f;
        }
        if (f == 20) {
            // 20 of 150 frames allow 53 of the 402 units; an even pace over 67 frames would
            // already have reached 120.
            EXPECT_EQ(p.width(), static_cast<int>(20.0 / totalFrames * 402)) << "held back to the share done";
        }
    }
    EXPECT_EQ(frameOfTransition, totalFrames);
}
