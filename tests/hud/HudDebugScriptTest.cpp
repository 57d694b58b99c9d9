// The screenshot script's parser: well-formed steps kept in order, malformed ones skipped.
#include <gtest/gtest.h>

#include "ui/HudDebugScript.h"

// A step is name@seconds, and a bad one is dropped by itself: in bomb@1x,music@4 only music at 4 s
// is kept. Zero is a valid time, while a negative or missing time or an empty name is not.
TEST(HudDebugScript, KeepsWellFormedStepsAndSkipsTheRest) {
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, float>> steps;
    } const cases[] = {
        {"freeze@2,confirm@2.5", {{"freeze", 2.f}, {"confirm", 2.5f}}},
        {"settings@0", {{"settings", 0.f}}},
        {"", {}},
        {"freeze", {}},
        {"@3", {}},
        {"bomb@", {}},
        {"bomb@1x,music@4", {{"music", 4.f}}},
        {"back@-1", {}},
        {"energy@1,,gift@7", {{"energy", 1.f}, {"gift", 7.f}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(huddebug::parseScript(c.text), c.steps) << c.text;
}
