#include <ctime>

#include "engine/io/UserDefault.h"
#include "engine/runtime/Clock.h"
#include "player/CommonGlobal.h"
#include "player/PlayerInfoManager.h"
#include "ui/FishLoginScene.h"

NewDayResult FishLoginScene::runNewDayCheck() {
    const time_t now = static_cast<time_t>(eng::Clock::nowMillis() / 1000);
    struct tm local {};
    localtime_r(&now, &local);
    eng::UserDefault* store = eng::UserDefault::getInstance();
    NewDayInput in;
    in.todayNumber = localDayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    in.todayOfMonth = local.tm_mday;
    in.storedDay = store->getIntegerForKey("day", 0);
    in.storedNumber = store->getIntegerForKey("dayNumber", 0);
    in.loginDaily = store->getIntegerForKey("LoginDaily", 0);
    in.loginRecv = store->getIntegerForKey("LoginRecv", 0);
    in.loginShown = store->getIntegerForKey("LoginShown", 0);
    const NewDayResult r = checkNewDay(in);
    if (r.streakBroken)
        store->setIntegerForKey("LoginDaily", 0);
    if (r.newDay) {
        store->setIntegerForKey("LoginRecv", 0);
        store->setIntegerForKey("day", in.todayOfMonth);
        store->setIntegerForKey("dayNumber", in.todayNumber);
        store->setIntegerForKey("dibao", 0);
        store->setIntegerForKey("TaskRoomId", 0);
        store->setIntegerForKey("completeNum", 0);
        store->setIntegerForKey("LoginDaily", r.loginDaily);
        store->setIntegerForKey("LoginShown", 0);
        // The board marks a forfeited day missed, never claimed; a new streak starts clean.
        int32_t missed = r.loginDaily <= 1 ? 0 : store->getIntegerForKey("LoginMissed", 0);
        if (r.missedDay >= 1 && r.missedDay <= 7 && r.loginDaily > 1)
            missed |= 1 << (r.missedDay - 1);
        store->setIntegerForKey("LoginMissed", missed);
        CommonGlobal::getInstance()->setDayLoginTimes(1);
        // Kept at once (on the writer thread, while the title is drawn): a start that ends without
        // its exit must not make the next one a new day again, with its free screen bomb.
        store->flush();
    }
    // The free screen bomb comes with the first start of a day only.
    PlayerInfoManager::getInstance()->setGiveScreenGun(r.newDay);
    return r;
}
