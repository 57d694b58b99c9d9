/*
 * Drives a complete game from launch to a running round by moving the simulated clock, swapping
 * scenes and stepping frames. SetUp launches the application once; startRoundOn then sets the
 * date, shows a new title and hands over to pressStart, which steps frames until the round scene
 * is running and keeps it in the shared round pointer. Input helpers queue events that take effect
 * as frames run, while the readers look directly at saved keys, coins and the log.
 */
#include "RoundFixture.h"

#include <cstdlib>
#include <ctime>
#include <fstream>

#include "../Game/ScratchFiles.h"
#include "Game/FishGameData.h"
#include "Game/FishGameScene.h"
#include "engine/base/Ref.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Director.h"
#include "player/PlayerInfoManager.h"
#include "ui/AppDelegate.h"
#include "ui/FishLoginScene.h"
#include "ui/GameTaskManager.h"

eng::HostOptions RoundFixture::hostOptions() const {
    eng::HostOptions options = HeadlessRound::hostOptions();
    options.startMillis = localNoon(2026, 1, 1);
    return options;
}

void RoundFixture::SetUp() {
    FishGameData::closeInstance(); // the round loads (and checks) the shipped tables itself
    HeadlessRound::SetUp();
    // A fatal assertion in the base SetUp returns from that function only, so this one has to stop
    // by itself.
    if (HasFatalFailure())
        return;
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    frames(1);
}

int64_t RoundFixture::localNoon(int year, int month, int day) {
    struct tm t {};
    // The tm fields count years from 1900 and months from 0, so 2026-01-01 becomes 126, 0, 1.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    // A negative value lets mktime work out whether daylight saving applies on that date.
    t.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&t)) * 1000;
}

FishGameScene* RoundFixture::startRoundOn(int year, int month, int day) {
    // The clock moves before the title exists, because the title's new-day check depends on the
    // date.
    eng::Clock::setMillis(localNoon(year, month, day));
    FishLoginScene* title = FishLoginScene::create();
    EXPECT_NE(title, nullptr);
    if (!title)
        return nullptr;
    director->replaceScene(title);
    frames(2);
    return pressStart();
}

FishGameScene* RoundFixture::pressStart() {
    auto* title = dynamic_cast<FishLoginScene*>(director->getRunningScene());
    EXPECT_NE(title, nullptr) << "not on the title";
    if (!title)
        return nullptr;
    title->Login_CallBack();
    // Cleared first, or the pointer from an earlier round would end the loop at once.
    round = nullptr;
    for (int i = 0; i < 600 && !round; ++i) {
        frames(1);
        round = dynamic_cast<FishGameScene*>(director->getRunningScene());
    }
    EXPECT_NE(round, nullptr) << "the round never started";
    return round;
}

// Adding a half rounds to the nearest frame, so a product just under a whole number loses none:
// 0.3 s gives 18.
void RoundFixture::play(double seconds) { frames(static_cast<int>(seconds * 60.0 + 0.5)); }

void RoundFixture::tap(const eng::Vec2& at) {
    director->queueTouch(eng::TouchPhase::Began, 1, at);
    frames(1);
    director->queueTouch(eng::TouchPhase::Ended, 1, at);
    frames(1);
}

void RoundFixture::tapNode(eng::Node* node) {
    ASSERT_NE(node, nullptr);
    const eng::Size size = node->getContentSize();
    tap(node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2)));
}

int RoundFixture::key(const char* name) const {
    // The -99 default tells a key that was never stored from a stored 0.
    return eng::UserDefault::getInstance()->getIntegerForKey(name, -99);
}

void RoundFixture::setKey(const char* name, int value) {
    eng::UserDefault::getInstance()->setIntegerForKey(name, value);
}

int64_t RoundFixture::coins() const { return PlayerInfoManager::getInstance()->getPlayerInfo()->coins; }

int RoundFixture::analyticsLines(const std::string& text) const {
    std::ifstream in(dir + "analytics.log");
    int n = 0;
    // A line counts once however often it contains the text, and a log that cannot be opened gives
    // 0.
    for (std::string line; std::getline(in, line);)
        n += line.find(text) != std::string::npos;
    return n;
}
