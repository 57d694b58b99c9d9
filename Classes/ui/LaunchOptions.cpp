/*
 * Turns the command line into a LaunchOptions. One loop walks the arguments and looks each flag up
 * in two tables: plain switches, which set a bool, and flags with a value, whose reader checks the
 * text and stores it. Readers write straight into the caller's options, so after an error those
 * already hold the flags read before it. The exit status kept here is separate state that the
 * parser does not touch.
 */
#include "ui/LaunchOptions.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {
// Stays 0 until a status is set; the last one set wins.
int g_requestedExitStatus = 0;
}

void setRequestedExitStatus(int status) { g_requestedExitStatus = status; }
int requestedExitStatus() { return g_requestedExitStatus; }

// The text is written by hand, apart from the flag tables below, so a new flag or a changed
// default or limit has to be entered here too. The literals join into one static string, which the
// caller must not free.
const char* launchUsage() {
    return "usage: reefshot [options]\n"
           "  --size WxH        window size in pixels (default 1136x640; 1024x768 for 4:3)\n"
           "  --headless        no window: simulated clock, only the final frame is drawn\n"
           "  --seconds S       stop after S seconds of game time\n"
           "  --frames N        stop after N frames\n"
           "  --seed N          seed the random numbers (default: the time)\n"
           "  --screenshot FILE write the last frame as PNG (works headless)\n"
           "  --resources DIR   resource folder (default: Resources beside the program, else the\n"
           "                    installed ../share/games/reefshot)\n"
           "  --writable DIR    folder for settings and saves (default ~/.local/share/reefshot)\n"
           "  --no-pack         read plain files even when a resource package exists\n"
           "  --rasterise       headless: put every drawn frame into pixels as it comes (the\n"
           "                    default draws pixels only for the frame a screenshot reads)\n"
           "  --autoplay        let the computer play and print a summary at exit\n"
           "  --frame-stats FILE one line per frame: phase times, writes, allocations\n"
           "  --record FILE     write the session (seed, start state, every frame's input) to FILE\n"
           "  --replay FILE     play a recorded session again, headless, to the same state hash\n"
           "  --verbose         show the debug lines of the log too\n"
           "  --help            show this text\n"
           "  --version         show the version\n";
}

namespace {
// Accepts decimal text that fits 64 bits and leaves out alone on failure. A leading '-' is refused
// because strtoull would take "-1" and wrap it to 18446744073709551615.
bool parseUnsigned(const std::string& text, uint64_t& out) {
    if (text.empty() || text[0] == '-')
        return false;
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (*end != '\0' || errno != 0)
        return false;
    out = v;
    return true;
}

bool parsePositiveReal(const std::string& text, double& out) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // Written as !(v > 0.0) so that "nan" fails as well; the upper bound stops "inf". Zero is
    // refused too, which leaves 0 in the options to mean no limit. Empty text needs its own test,
    // since end then already points at the terminator.
    if (text.empty() || *end != '\0' || !(v > 0.0) || v > 1e9)
        return false;
    out = v;
    return true;
}

// "1024x768" splits at index 4 into "1024" and "768". A second x, as in "800x600x2", stays in the
// right half and fails there. Width and height are written only once both have passed.
bool parseSize(const std::string& text, int& w, int& h) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos)
        return false;
    uint64_t a = 0, b = 0;
    if (!parseUnsigned(text.substr(0, x), a) || !parseUnsigned(text.substr(x + 1), b))
        return false;
    // Both sides must lie in 64 to 16384, which also makes the casts to int below lossless.
    if (a < 64 || b < 64 || a > 16384 || b > 16384)
        return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}
} // namespace

namespace {
// Flags that only switch something on.
struct SwitchFlag {
    const char* name;
    bool LaunchOptions::*field;
};
const SwitchFlag kSwitchFlags[] = {
    {"--headless", &LaunchOptions::headless}, {"--autoplay", &LaunchOptions::autoplay},
    {"--no-pack", &LaunchOptions::noPack},    {"--rasterise", &LaunchOptions::rasterise},
    {"--verbose", &LaunchOptions::verbose},
};

// Flags with a value: the reader stores it, or returns what was expected instead.
using ValueReader = const char* (*)(const std::string& value, LaunchOptions& out);
// The member to fill is a template argument, so each instance is a plain function that fits
// ValueReader. Empty text, as from "--record=", is refused because an empty field means the flag
// was not given.
template <std::string LaunchOptions::*Field>
const char* fileName(const std::string& value, LaunchOptions& out) {
    if (value.empty())
        return "expected a file name";
    out.*Field = value;
    return nullptr;
}
template <std::string LaunchOptions::*Field>
const char* folder(const std::string& value, LaunchOptions& out) {
    if (value.empty())
        return "expected a folder";
    out.*Field = value;
    return nullptr;
}
struct ValueFlag {
    const char* name;
    ValueReader read;
};
const ValueFlag kValueFlags[] = {
    {"--size",
     [](const std::string& v, LaunchOptions& o) -> const char* {
         return parseSize(v, o.width, o.height) ? nullptr : "expected WxH, e.g. 1136x640";
     }},
    {"--seconds",
     [](const std::string& v, LaunchOptions& o) -> const char* {
         return parsePositiveReal(v, o.seconds) ? nullptr : "expected a positive number of seconds";
     }},
    {"--frames",
     [](const std::string& v, LaunchOptions& o) -> const char* {
         uint64_t n = 0;
         // The limit of 1000000000 keeps the cast below in range even where long has 32 bits.
         if (!parseUnsigned(v, n) || n == 0 || n > 1000000000ull)
             return "expected a positive whole number";
         o.frames = static_cast<long>(n);
         return nullptr;
     }},
    {"--seed",
     [](const std::string& v, LaunchOptions& o) -> const char* {
         if (!parseUnsigned(v, o.seed))
             return "expected a whole number";
         // Tells a seed of 0 that was asked for from the default 0.
         o.seedGiven = true;
         return nullptr;
     }},
    {"--screenshot", &fileName<&LaunchOptions::screenshot>},
    {"--resources", &folder<&LaunchOptions::resources>},
    {"--frame-stats", &fileName<&LaunchOptions::frameStats>},
    {"--writable", &folder<&LaunchOptions::writable>},
    {"--record", &fileName<&LaunchOptions::record>},
    {"--replay", &fileName<&LaunchOptions::replay>},
};

// Serves both tables, as their entries each have a name. The match is exact, so "--head" does not
// find "--headless"; null means the flag is not in this table.
template <class Table> auto findFlag(const Table& table, const std::string& flag) -> decltype(&table[0]) {
    for (const auto& entry : table)
        if (flag == entry.name)
            return &entry;
    return nullptr;
}
} // namespace

// Stops at the first help, version or faulty argument and does not look at those after it. A flag
// given twice keeps its later value.
LaunchParse parseLaunchOptions(int argc, const char* const* argv, LaunchOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        std::string value;
        bool inlineValue = false;
        // Splits at the first '=' only: "--record=a=b" gives the flag "--record" and the value
        // "a=b". Arguments that do not start with "--" are left whole.
        if (const size_t eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
            inlineValue = true;
        }
        if (flag == "--help" || flag == "-h")
            return LaunchParse::Help;
        if (flag == "--version")
            return LaunchParse::Version;
        if (const SwitchFlag* on = findFlag(kSwitchFlags, flag)) {
            out.*(on->field) = true;
            continue;
        }
        const ValueFlag* valued = findFlag(kValueFlags, flag);
        if (!valued) {
            error = "unknown option " + flag;
            return LaunchParse::Error;
        }
        if (!inlineValue) {
            if (i + 1 >= argc) {
                error = flag + " needs a value";
                return LaunchParse::Error;
            }
            // Moving i on keeps the loop from reading the value as the next flag.
            value = argv[++i];
        }
        // A reader returns null on success, else the expectation to print: "--size=12" gives the
        // error --size: expected WxH, e.g. 1136x640 (got "12").
        if (const char* expected = valued->read(value, out)) {
            error = flag + ": " + expected + " (got \"" + value + "\")";
            return LaunchParse::Error;
        }
    }
    // Checked after the loop, so the order of the two flags does not matter.
    if (!out.record.empty() && !out.replay.empty()) {
        error = "--record and --replay cannot be used together";
        return LaunchParse::Error;
    }
    return LaunchParse::Run;
}
