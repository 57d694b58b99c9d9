#pragma once
// What the desktop program was started with, flags and environment switches, read once and handed
// to the game at start (no engine types here). The program's exit hooks come with it.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ExitHooks.h"

struct LaunchOptions {
    bool headless = false;
    bool autoplay = false;
    bool noPack = false;
    bool verbose = false;   ///< show debug lines in the log too
    bool rasterise = false; ///< headless: pixels for every drawn frame at once, not only when read
    bool seedGiven = false;
    uint64_t seed = 0;
    double seconds = 0.0; ///< stop after this much game time (0: no limit)
    long frames = 0;      ///< stop after this many frames (0: no limit)
    int width = 1136;
    int height = 640;
    std::string screenshot;
    std::string resources;
    std::string writable;
    std::string frameStats; ///< one line per frame written here (empty: none)
    std::string record;     ///< write the session to this file (--record)
    std::string replay;     ///< play this recorded session again, headless (--replay)

    // From the environment.
    std::string hudScript;         ///< REEFSHOT_HUD_SCRIPT: HUD presses at game times
    std::string openLayer;         ///< REEFSHOT_OPEN: a reward layer to look at
    std::string testStore;         ///< REEFSHOT_TEST_STORE: ask, approve or decline (empty: by the run)
    bool autoplayNoGift = false;   ///< REEFSHOT_AUTOPLAY_NO_GIFT set, and not "0"
    bool autoplayNoSummon = false; ///< REEFSHOT_AUTOPLAY_NO_SUMMON set, and not "0"
    double timelinePeriod = 0.0;   ///< REEFSHOT_TIMELINE: seconds between running-figure lines
    bool zpackTrace = false;       ///< REEFSHOT_ZPACK_TRACE set: every package lookup is logged
    std::string language;          ///< LANG
    /// The switches that steer a session (all of the above but the test store, timeline and trace),
    /// name and value as they were set: what a recording keeps and a replay sets again.
    std::vector<std::pair<std::string, std::string>> steering;
};

enum class LaunchParse { Run, Help, Version, Error };
/// Reads the desktop program's flags (argv[0] is skipped); on Error `error` says which flag.
LaunchParse parseLaunchOptions(int argc, const char* const* argv, LaunchOptions& out, std::string& error);
/// The --help text.
const char* launchUsage();

/// Reads the environment switches through `lookup` (getenv's contract: null when unset).
void readLaunchEnvironment(LaunchOptions& out, const std::function<const char*(const char*)>& lookup);
/// Sets one switch by its variable's name; false for a name the game does not read.
bool setLaunchSwitch(LaunchOptions& out, const std::string& name, const std::string& value);
/// Drops the steering switches, then sets the given ones (a replay runs with the recorded ones
/// and none of its own); names that do not steer are ignored.
void replaceSteering(LaunchOptions& out, const std::vector<std::pair<std::string, std::string>>& switches);

/// Hands the options to the parts of the game that act on them; call before the game starts.
/// Default options put every part back as an unlaunched game has it.
void applyLaunchOptions(const LaunchOptions& options);

/// The status the program should end with when the game asks for one (0 otherwise): 3 when a
/// round was refused because the game's files are damaged.
void setRequestedExitStatus(int status);
int requestedExitStatus();
