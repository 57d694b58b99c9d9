#pragma once
// Decides at the title scene whether a new calendar day has begun and what the daily keys become.
// Days are compared as local days since the epoch (kept under "dayNumber"), so a return on the
// same day of a later month is a new day and a gap across a month turn breaks the streak.
// "day" is still written with the day of the month for anything that reads it.
#include <cstdint>

struct NewDayInput {
    int32_t todayNumber = 0; // local days since 1970-01-01
    int32_t todayOfMonth = 1;
    int32_t storedDay = 0;    // "day": day of the month of the last new day, 0 if never
    int32_t storedNumber = 0; // "dayNumber": 0 when written by an older build (or never)
    int32_t loginDaily = 0;   // "LoginDaily" before the check
    int32_t loginRecv = 0;    // "LoginRecv" before the check: the last day's box was paid
    int32_t loginShown = 0;   // "LoginShown" before the check: the last day's panel was shown
};

struct NewDayResult {
    bool newDay = false;
    bool streakBroken = false; // "LoginDaily" was reset to 0 before advancing
    int32_t loginDaily = 0;    // "LoginDaily" after the check
    int32_t missedDay = 0;     // the streak day (1..7) passed unpaid after its panel was shown, or 0
};

/// Any other day than the stored one is a new day (a clock set back too, or the rewards would wait
/// for that date); only the next calendar day keeps the streak. A day whose panel was never shown
/// stays the one on offer; one shown and closed unpaid is forfeited (missedDay) and the streak moves on.
NewDayResult checkNewDay(const NewDayInput& in);

/// Local days since the epoch for a broken-down local date (proleptic Gregorian calendar).
int32_t localDayNumber(int year, int month, int day);
