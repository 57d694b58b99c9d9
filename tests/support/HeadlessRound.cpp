/*
 * Starts the engine on a new scratch folder before each test and resets the process after it.
 * frames() needs the director that SetUp() stores last. TearDown() resets the process before it
 * deletes the folder, because the reset still flushes a pending save.
 */
#include "HeadlessRound.h"

#include "FreshState.h"

#include <cstdlib>

#include "engine/io/UserDefault.h"
#include "platform/Analytics.h"

namespace testsupport {

eng::HostOptions HeadlessRound::hostOptions() const {
    eng::HostOptions options;
    options.width = 1136;
    options.height = 640;
    options.resourceRoot = std::string(REEFSHOT_BINARY_DIR) + "/Resources";
    options.writablePath = dir;
    options.startMillis = 1'700'000'000'000;
    options.offscreen = false;
    options.drawEveryFrame = true;
    return options;
}

void HeadlessRound::SetUp() {
    char tmpl[] = "/tmp/reefshot_round_XXXXXX";
    // mkdtemp writes the final name into tmpl, which must therefore be a writable array. On
    // failure dir stays empty, and TearDown(), which still runs, then removes nothing.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = std::string(tmpl) + "/";
    std::string error;
    ASSERT_TRUE(eng::EngineHost::startHeadless(hostOptions(), error)) << error;
    // The settings are read again from the scratch folder, and the game's analytics go there too.
    eng::UserDefault::destroyInstance();
    Analytics::setLogFile(dir + "analytics.log");
    director = eng::Director::getInstance();
}

void HeadlessRound::TearDown() {
    freshProcessState();
    if (!dir.empty()) {
        const std::string cmd = "rm -rf '" + dir + "'";
        if (std::system(cmd.c_str()) != 0)
            ADD_FAILURE() << "could not remove " << dir;
    }
}

void HeadlessRound::frames(int n) {
    director->setAnimationInterval(1.0 / 60.0);
    for (int i = 0; i < n; ++i)
        director->mainLoop();
}

} // namespace testsupport
