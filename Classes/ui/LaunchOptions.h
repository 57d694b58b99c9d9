#pragma once
// What the desktop program was started with, for the game to read (no engine types here), and the
// list of things to run when the program ends (the autoplay summary, final saves).
#include <cstdint>
#include <functional>
#include <string>

struct LaunchOptions {
    bool headless = false;
    bool autoplay = false;
    bool noPack = false;
    bool verbose = false; ///< show debug lines in the log too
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
    std::string record; ///< write the session to this file (--record)
    std::string replay; ///< play this recorded session again, headless (--replay)

    /// The options of this process (defaults when not started by the desktop program).
    static LaunchOptions& get();
};

enum class LaunchParse { Run, Help, Error };
/// Reads the desktop program's flags (argv[0] is skipped); on Error `error` says which flag.
LaunchParse parseLaunchOptions(int argc, const char* const* argv, LaunchOptions& out, std::string& error);
/// The --help text.
const char* launchUsage();

/// The status the program should end with when the game asks for one (0 otherwise): 3 when a
/// round was refused because the game's files are damaged.
void setRequestedExitStatus(int status);
int requestedExitStatus();

/// Runs when the main loop has ended, in the order added, before the engine is torn down.
void addExitHook(std::function<void()> hook);
void runExitHooks();
