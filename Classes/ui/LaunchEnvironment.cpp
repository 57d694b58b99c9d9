// The environment switches: which variables the game reads, what each means, and which of them
// steer a session (so a recording keeps them and a replay runs with them alone).
#include "ui/LaunchOptions.h"

#include <cstdlib>

namespace {

// A switch such as REEFSHOT_AUTOPLAY_NO_GIFT counts as on when set to anything but "" or "0".
bool isOn(const std::string& value) { return !value.empty() && value != "0"; }

struct Switch {
    const char* name;
    bool steers;
    void (*set)(LaunchOptions&, const std::string&);
};

// The steering ones in the order a recording lists them.
const Switch kSwitches[] = {
    {"REEFSHOT_HUD_SCRIPT", true, [](LaunchOptions& o, const std::string& v) { o.hudScript = v; }},
    {"REEFSHOT_OPEN", true, [](LaunchOptions& o, const std::string& v) { o.openLayer = v; }},
    {"REEFSHOT_AUTOPLAY_NO_GIFT", true,
     [](LaunchOptions& o, const std::string& v) { o.autoplayNoGift = isOn(v); }},
    {"REEFSHOT_AUTOPLAY_NO_SUMMON", true,
     [](LaunchOptions& o, const std::string& v) { o.autoplayNoSummon = isOn(v); }},
    {"LANG", true, [](LaunchOptions& o, const std::string& v) { o.language = v; }},
    {"REEFSHOT_TEST_STORE", false, [](LaunchOptions& o, const std::string& v) { o.testStore = v; }},
    {"REEFSHOT_TIMELINE", false,
     [](LaunchOptions& o, const std::string& v) { o.timelinePeriod = std::atof(v.c_str()); }},
    {"REEFSHOT_ZPACK_TRACE", false, [](LaunchOptions& o, const std::string&) { o.zpackTrace = true; }},
};

} // namespace

bool setLaunchSwitch(LaunchOptions& out, const std::string& name, const std::string& value) {
    for (const Switch& s : kSwitches) {
        if (name != s.name)
            continue;
        s.set(out, value);
        if (s.steers)
            out.steering.emplace_back(name, value);
        return true;
    }
    return false;
}

void readLaunchEnvironment(LaunchOptions& out, const std::function<const char*(const char*)>& lookup) {
    for (const Switch& s : kSwitches)
        if (const char* value = lookup(s.name))
            setLaunchSwitch(out, s.name, value);
}

void replaceSteering(LaunchOptions& out, const std::vector<std::pair<std::string, std::string>>& switches) {
    for (const Switch& s : kSwitches)
        if (s.steers)
            s.set(out, "");
    out.steering.clear();
    for (const auto& sw : switches)
        for (const Switch& s : kSwitches)
            if (s.steers && sw.first == s.name)
                setLaunchSwitch(out, sw.first, sw.second);
}
