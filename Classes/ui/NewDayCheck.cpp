#include "ui/NewDayCheck.h"

int32_t localDayNumber(int year, int month, int day) {
    // Days from civil date (Howard Hinnant's algorithm), exact for every Gregorian date.
    year -= month <= 2 ? 1 : 0;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yoe = year - era * 400;
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

NewDayResult checkNewDay(const NewDayInput& in) {
    NewDayResult r;
    r.loginDaily = in.loginDaily;
    int32_t gap = 0;
    bool firstEver = false;
    if (in.storedNumber > 0) {
        gap = in.todayNumber - in.storedNumber;
    } else if (in.storedDay > 0) {
        // Written by a build that kept only the day of the month: judge this one start by it,
        // so an update on the same day does not hand out a second daily reward.
        if (in.todayOfMonth == in.storedDay)
            gap = 0;
        else if (in.todayOfMonth == in.storedDay + 1 || (in.todayOfMonth == 1 && in.storedDay >= 28))
            gap = 1;
        else
            gap = 2;
    } else {
        firstEver = true;
    }
    if (firstEver) {
        r.newDay = true;
    } else {
        r.newDay = gap != 0;
        if (gap > 1 || gap < 0) {
            r.streakBroken = true;
            r.loginDaily = 0;
        }
    }
    const bool unpaidDay = r.loginDaily >= 1 && r.loginDaily <= 7 && in.loginRecv == 0;
    // Never offered (the player left from the title): the box waits for its panel.
    if (r.newDay && unpaidDay && in.loginShown == 0)
        return r;
    if (r.newDay) {
        if (unpaidDay)
            r.missedDay = r.loginDaily;
        r.loginDaily = r.loginDaily <= 6 ? r.loginDaily + 1 : -1;
    }
    return r;
}
