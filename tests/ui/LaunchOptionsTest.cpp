/*
 * Checks how a run's settings are gathered and put to use: arguments and environment switches are
 * read into a LaunchOptions, a replay swaps in the recorded switches, and applyLaunchOptions()
 * passes the result on to the game. Applied options and exit hooks are process-wide, so the tests
 * that use them put things back before they end. The last two tests start the built program as a
 * child process and judge it by exit code and output.
 */
#include "ui/LaunchOptions.h"

#include "Game/AutoPlayer.h"
#include "ui/HudDebugScript.h"
#include "ui/TestStoreLayer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Puts the program's name first, as in argv. The vector has no closing null pointer, so the parser
// has to go by the count.
LaunchParse parse(std::vector<const char*> args, LaunchOptions& out, std::string& error) {
    args.insert(args.begin(), "reefshot");
    return parseLaunchOptions(static_cast<int>(args.size()), args.data(), out, error);
}

TEST(LaunchOptions, EveryFlagLandsInTheOptions) {
    LaunchOptions o;
    std::string error;
    ASSERT_EQ(parse({"--headless", "--size", "1024x768", "--seconds=12.5", "--seed", "42", "--screenshot",
                     "out.png", "--resources", "/r", "--writable", "/w", "--no-pack", "--autoplay",
                     "--frames", "300", "--record", "s.rec", "--verbose"},
                    o, error),
              LaunchParse::Run)
        << error;
    EXPECT_TRUE(o.headless && o.noPack && o.autoplay && o.seedGiven && o.verbose);
    EXPECT_EQ(o.width, 1024);
    EXPECT_EQ(o.height, 768);
    EXPECT_DOUBLE_EQ(o.seconds, 12.5);
    EXPECT_EQ(o.frames, 300);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.resources, "/r");
    EXPECT_EQ(o.writable, "/w");
    EXPECT_EQ(o.record, "s.rec");
    // Needs its own options and call, as --record together with --replay is an error.
    LaunchOptions r;
    ASSERT_EQ(parse({"--replay=s.rec"}, r, error), LaunchParse::Run) << error;
    EXPECT_EQ(r.replay, "s.rec");
}

TEST(LaunchOptions, DefaultsWithoutFlags) {
    LaunchOptions o;
    std::string error;
    ASSERT_EQ(parse({}, o, error), LaunchParse::Run);
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.verbose);
    EXPECT_EQ(o.width, 1136);
    EXPECT_EQ(o.height, 640);
    EXPECT_FALSE(o.seedGiven);
}

// Covers an unknown flag, text that does not parse, well-formed values out of range (10x10, -3,
// 0), a missing or empty value, and two flags that exclude each other.
TEST(LaunchOptions, BadInputIsAnErrorNamingTheFlag) {
    struct Case {
        std::vector<const char*> args;
        const char* mentions;
    } cases[] = {
        {{"--fullscreen"}, "--fullscreen"},
        {{"--size", "big"}, "--size"},
        {{"--size", "10x10"}, "--size"},
        {{"--seconds", "-3"}, "--seconds"},
        {{"--frames", "0"}, "--frames"},
        {{"--seed", "x1"}, "--seed"},
        {{"--screenshot"}, "--screenshot"},
        {{"--replay", ""}, "--replay"},
        {{"--record", "a.rec", "--replay", "b.rec"}, "--record and --replay"},
    };
    for (const Case& c : cases) {
        LaunchOptions o;
        std::string error;
        EXPECT_EQ(parse(c.args, o, error), LaunchParse::Error) << c.mentions;
        EXPECT_THAT(error, ::testing::HasSubstr(c.mentions));
    }
    LaunchOptions o;
    std::string error;
    EXPECT_EQ(parse({"--help"}, o, error), LaunchParse::Help);
    // Asked after other flags it still only answers, as packaging scripts call it.
    EXPECT_EQ(parse({"--headless", "--version"}, o, error), LaunchParse::Version);
    EXPECT_THAT(launchUsage(), ::testing::HasSubstr("--headless"));
}

using Switches = std::vector<std::pair<std::string, std::string>>;

// The lookup works like getenv: null means unset, an empty string means set to nothing, and the
// two can differ in effect. Its pointers lead into env, which may be a temporary, so the options
// must keep copies.
LaunchOptions fromEnvironment(const std::map<std::string, std::string>& env) {
    LaunchOptions o;
    readLaunchEnvironment(o, [&env](const char* name) -> const char* {
        const auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    });
    return o;
}

// The reader can ask for names but not list them, so steering comes out in the order it asks, not
// the map's: LANG sorts ahead of the REEFSHOT_ names there, yet ends the list. The comparison
// makes that order part of the check.
TEST(LaunchOptions, EnvironmentSwitchesLandInTheOptions) {
    const LaunchOptions o = fromEnvironment({{"REEFSHOT_HUD_SCRIPT", "freeze@2"},
                                             {"REEFSHOT_OPEN", "tasks"},
                                             {"REEFSHOT_TEST_STORE", "approve"},
                                             {"REEFSHOT_AUTOPLAY_NO_GIFT", "1"},
                                             {"REEFSHOT_TIMELINE", "2.5"},
                                             {"REEFSHOT_ZPACK_TRACE", ""},
                                             {"LANG", "zh_CN.UTF-8"},
                                             {"HOME", "/home/x"}});
    EXPECT_EQ(o.hudScript, "freeze@2");
    EXPECT_EQ(o.openLayer, "tasks");
    EXPECT_EQ(o.testStore, "approve");
    EXPECT_TRUE(o.autoplayNoGift);
    EXPECT_FALSE(o.autoplayNoSummon);
    EXPECT_DOUBLE_EQ(o.timelinePeriod, 2.5);
    EXPECT_TRUE(o.zpackTrace) << "set, even to nothing, turns the trace on";
    EXPECT_EQ(o.language, "zh_CN.UTF-8");
    // Only what steers a session is kept for a recording, as it was set.
    EXPECT_EQ(o.steering, (Switches{{"REEFSHOT_HUD_SCRIPT", "freeze@2"},
                                    {"REEFSHOT_OPEN", "tasks"},
                                    {"REEFSHOT_AUTOPLAY_NO_GIFT", "1"},
                                    {"LANG", "zh_CN.UTF-8"}}));
}

// Here the value counts, while for the pack trace being set is enough. The raw value is still kept
// in steering, so a replay can read it again with the same outcome.
TEST(LaunchOptions, RobotExtrasAreOffForEmptyOrZero) {
    for (const char* value : {"", "0"}) {
        const LaunchOptions o =
            fromEnvironment({{"REEFSHOT_AUTOPLAY_NO_GIFT", value}, {"REEFSHOT_AUTOPLAY_NO_SUMMON", value}});
        EXPECT_FALSE(o.autoplayNoGift || o.autoplayNoSummon) << "value \"" << value << "\"";
        EXPECT_EQ(o.steering.size(), 2u) << "a recording keeps them as set";
    }
}

TEST(LaunchOptions, AReplayRunsWithTheRecordedSteeringAlone) {
    LaunchOptions o =
        fromEnvironment({{"REEFSHOT_HUD_SCRIPT", "bomb@1"}, {"LANG", "de_DE"}, {"REEFSHOT_TIMELINE", "5"}});
    // Replaces rather than merges: the script and language are cleared although the recording
    // names neither. PATH is no switch and is dropped, so one of the three pairs is left in
    // steering.
    replaceSteering(o, {{"REEFSHOT_OPEN", "levelup"}, {"REEFSHOT_TEST_STORE", "approve"}, {"PATH", "/bin"}});
    EXPECT_EQ(o.hudScript, "");
    EXPECT_EQ(o.language, "");
    EXPECT_EQ(o.openLayer, "levelup");
    EXPECT_EQ(o.testStore, "") << "the test store's answer is recorded on its own, not as a switch";
    EXPECT_DOUBLE_EQ(o.timelinePeriod, 5.0) << "output switches are the replaying run's own";
    EXPECT_EQ(o.steering, (Switches{{"REEFSHOT_OPEN", "levelup"}}));
}

// testStore is left empty, so the Approve seen below is not one the options asked for by name.
TEST(LaunchOptions, AppliedOptionsReachTheGame) {
    LaunchOptions o;
    o.headless = true;
    o.autoplay = true;
    o.hudScript = "freeze@2";
    TestStoreLayer::resetMode();
    applyLaunchOptions(o);
    EXPECT_TRUE(AutoPlayer::enabled());
    EXPECT_TRUE(huddebug::scripted());
    EXPECT_EQ(TestStoreLayer::mode(), TestStoreMode::Approve) << "an autoplay run approves";

    applyLaunchOptions(LaunchOptions());
    TestStoreLayer::resetMode();
    EXPECT_FALSE(AutoPlayer::enabled());
    EXPECT_FALSE(huddebug::scripted());
    EXPECT_EQ(TestStoreLayer::mode(), TestStoreMode::Ask);
    TestStoreLayer::resetMode();
}

TEST(LaunchOptions, ExitHooksRunOnceInOrder) {
    std::vector<int> order;
    addExitHook([&] { order.push_back(1); });
    // Hook 3 is added while hook 2 runs, so the runner must cope with its list growing under it.
    // The hooks refer to the local order, so none may stay registered past the test.
    addExitHook([&] {
        order.push_back(2);
        addExitHook([&] { order.push_back(3); });
    });
    runExitHooks();
    runExitHooks();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

} // namespace

namespace {

// The real program, as a player would start it (skipped when the build has no desktop program).
int runProgram(const std::string& args, std::string& output) {
    const std::string exe = std::string(REEFSHOT_BINARY_DIR) + "/reefshot";
    // Exit codes are never negative, so callers can take -1 as the sign to skip.
    if (::access(exe.c_str(), X_OK) != 0)
        return -1;
    // popen() pipes standard output alone; 2>&1 adds the error output to it. A shell splits args,
    // so they need quoting as on a command line.
    FILE* p = ::popen((exe + " " + args + " 2>&1").c_str(), "r");
    if (!p)
        return -1;
    char buf[512];
    // Reads to the end before pclose(), or a program still writing could be cut off by the closed
    // pipe. The append goes by n because buf has no terminating zero.
    while (size_t n = std::fread(buf, 1, sizeof(buf), p))
        output.append(buf, n);
    // pclose() gives a wait status, not the exit code: on Linux, exit code 2 comes back as 512.
    const int status = ::pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DesktopProgram, UnknownFlagPrintsUsageAndExitsWithTwo) {
    std::string out;
    const int code = runProgram("--no-such-flag", out);
    if (code == -1)
        GTEST_SKIP() << "no desktop program in this build";
    EXPECT_EQ(code, 2);
    EXPECT_THAT(out, ::testing::HasSubstr("unknown option --no-such-flag"));
    EXPECT_THAT(out, ::testing::HasSubstr("usage: reefshot"));
}

TEST(DesktopProgram, WindowWithoutADisplayNamesHeadless) {
    std::string out;
    // The program starts before the display is looked for, so where there is one it may open a
    // window; --frames 1 keeps that run short.
    const int code = runProgram("--frames 1 --writable /tmp/reefshot-test-nodisplay", out);
    if (code == -1)
        GTEST_SKIP() << "no desktop program in this build";
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
        GTEST_SKIP() << "a display is available";
    EXPECT_NE(code, 0);
    EXPECT_THAT(out, ::testing::HasSubstr("--headless"));
}

} // namespace
