#include "ui/LaunchOptions.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {
std::vector<std::function<void()>>& exitHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
} // namespace

namespace {
int g_requestedExitStatus = 0;
}

void setRequestedExitStatus(int status) { g_requestedExitStatus = status; }
int requestedExitStatus() { return g_requestedExitStatus; }

void addExitHook(std::function<void()> hook) {
    if (hook)
        exitHooks().push_back(std::move(hook));
}

void runExitHooks() {
    // A hook may add another; run until none is left, each once.
    auto& hooks = exitHooks();
    for (size_t i = 0; i < hooks.size(); ++i) {
        auto hook = hooks[i];
        hook();
    }
    hooks.clear();
}

const char* launchUsage() {
    return "usage: reefshot [options]\n"
           "  --size WxH        window size in pixels (default 1136x640; 1024x768 for 4:3)\n"
           "  --headless        no window: simulated clock, only the final frame is drawn\n"
           "  --seconds S       stop after S seconds of game time\n"
           "  --frames N        stop after N frames\n"
           "  --seed N          seed the random numbers (default: the time)\n"
           "  --screenshot FILE write the last frame as PNG (works headless)\n"
           "  --resources DIR   resource folder (default: Resources beside the program)\n"
           "  --writable DIR    folder for settings and saves (default ~/.local/share/reefshot)\n"
           "  --no-pack         read plain files even when a resource package exists\n"
           "  --rasterise       headless: put every drawn frame into pixels as it comes (the\n"
           "                    default draws pixels only for the frame a screenshot reads)\n"
           "  --autoplay        let the computer play and print a summary at exit\n"
           "  --frame-stats FILE one line per frame: phase times, writes, allocations\n"
           "  --record FILE     write the session (seed, start state, every frame's input) to FILE\n"
           "  --replay FILE     play a recorded session again, headless, to the same state hash\n"
           "  --verbose         show the debug lines of the log too\n"
           "  --help            show this text\n";
}

namespace {
bool parseUnsigned(const std::string& text, uint64_t& out) {
    if (text.empty() || text[0] == '-')
        return false;
    char* end = nullptr;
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
    if (text.empty() || *end != '\0' || !(v > 0.0) || v > 1e9)
        return false;
    out = v;
    return true;
}

bool parseSize(const std::string& text, int& w, int& h) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos)
        return false;
    uint64_t a = 0, b = 0;
    if (!parseUnsigned(text.substr(0, x), a) || !parseUnsigned(text.substr(x + 1), b))
        return false;
    if (a < 64 || b < 64 || a > 16384 || b > 16384)
        return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}
} // namespace

LaunchParse parseLaunchOptions(int argc, const char* const* argv, LaunchOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        std::string value;
        bool inlineValue = false;
        if (const size_t eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
            inlineValue = true;
        }
        auto takeValue = [&]() -> bool {
            if (inlineValue)
                return true;
            if (i + 1 >= argc) {
                error = flag + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        auto bad = [&](const char* what) {
            error = flag + ": " + what + " (got \"" + value + "\")";
            return LaunchParse::Error;
        };
        if (flag == "--help" || flag == "-h")
            return LaunchParse::Help;
        if (flag == "--headless")
            out.headless = true;
        else if (flag == "--autoplay")
            out.autoplay = true;
        else if (flag == "--no-pack")
            out.noPack = true;
        else if (flag == "--rasterise")
            out.rasterise = true;
        else if (flag == "--verbose")
            out.verbose = true;
        else if (flag == "--size") {
            if (!takeValue())
                return LaunchParse::Error;
            if (!parseSize(value, out.width, out.height))
                return bad("expected WxH, e.g. 1136x640");
        } else if (flag == "--seconds") {
            if (!takeValue())
                return LaunchParse::Error;
            if (!parsePositiveReal(value, out.seconds))
                return bad("expected a positive number of seconds");
        } else if (flag == "--frames") {
            if (!takeValue())
                return LaunchParse::Error;
            uint64_t n = 0;
            if (!parseUnsigned(value, n) || n == 0 || n > 1000000000ull)
                return bad("expected a positive whole number");
            out.frames = static_cast<long>(n);
        } else if (flag == "--seed") {
            if (!takeValue())
                return LaunchParse::Error;
            if (!parseUnsigned(value, out.seed))
                return bad("expected a whole number");
            out.seedGiven = true;
        } else if (flag == "--screenshot") {
            if (!takeValue())
                return LaunchParse::Error;
            if (value.empty())
                return bad("expected a file name");
            out.screenshot = value;
        } else if (flag == "--resources") {
            if (!takeValue())
                return LaunchParse::Error;
            if (value.empty())
                return bad("expected a folder");
            out.resources = value;
        } else if (flag == "--frame-stats") {
            if (!takeValue())
                return LaunchParse::Error;
            if (value.empty())
                return bad("expected a file name");
            out.frameStats = value;
        } else if (flag == "--writable") {
            if (!takeValue())
                return LaunchParse::Error;
            if (value.empty())
                return bad("expected a folder");
            out.writable = value;
        } else if (flag == "--record" || flag == "--replay") {
            if (!takeValue())
                return LaunchParse::Error;
            if (value.empty())
                return bad("expected a file name");
            (flag == "--record" ? out.record : out.replay) = value;
        } else {
            error = "unknown option " + flag;
            return LaunchParse::Error;
        }
    }
    if (!out.record.empty() && !out.replay.empty()) {
        error = "--record and --replay cannot be used together";
        return LaunchParse::Error;
    }
    return LaunchParse::Run;
}
