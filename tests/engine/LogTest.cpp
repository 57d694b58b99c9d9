// Levels decide what the terminal shows; a test's sink still sees everything, as written.
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Swaps in an output of its own and puts back the level and output it found.
class LogOutputTest : public ::testing::Test {
protected:
    // Level and output are global to the process. setLogOutput() hands back the output it
    // replaces, which is kept for TearDown.
    void SetUp() override {
        m_level = eng::shownLogLevel();
        m_previous = eng::setLogOutput(
            [this](eng::LogLevel level, const std::string& line) { shown.emplace_back(level, line); });
    }
    void TearDown() override {
        // A sink may refer to a test's local variables, so none may stay behind.
        eng::setLogSink(nullptr);
        // The test's output captures this fixture and must be replaced before the fixture is
        // destroyed.
        eng::setLogOutput(std::move(m_previous));
        eng::setShownLogLevel(m_level);
    }
    std::vector<std::pair<eng::LogLevel, std::string>> shown;

private:
    eng::LogLevel m_level = eng::LogLevel::Info;
    eng::LogSink m_previous;
};

// One line per level, lowest first, each with a tag and one argument to format, so the tests know
// the exact text.
void oneOfEach() {
    eng::logDebug("save", "save exp %d", 7);
    eng::logInfo("data", "zpack: using %s", "pack");
    eng::logWarning("save", "save file %s is damaged", "x");
    eng::logError("engine", "cannot write %s", "y");
}

TEST_F(LogOutputTest, ShownLevelDropsWhatIsBelowIt) {
    struct Case {
        eng::LogLevel level;
        std::vector<std::string> lines;
    };
    // Each level shows itself and everything above it: Info drops the debug line and keeps three
    // of four. The output adds the level's letter and the tag in front.
    const Case cases[] = {
        {eng::LogLevel::Debug,
         {"D/save: save exp 7", "I/data: zpack: using pack", "W/save: save file x is damaged",
          "E/engine: cannot write y"}},
        {eng::LogLevel::Info,
         {"I/data: zpack: using pack", "W/save: save file x is damaged", "E/engine: cannot write y"}},
        {eng::LogLevel::Warning, {"W/save: save file x is damaged", "E/engine: cannot write y"}},
        {eng::LogLevel::Error, {"E/engine: cannot write y"}},
    };
    for (const Case& c : cases) {
        shown.clear();
        eng::setShownLogLevel(c.level);
        oneOfEach();
        std::vector<std::string> lines;
        for (const auto& s : shown)
            lines.push_back(s.second);
        EXPECT_EQ(lines, c.lines) << "shown from level " << static_cast<int>(c.level);
    }
}

TEST_F(LogOutputTest, UntaggedLinesAreInfoAndUnchanged) {
    eng::setShownLogLevel(eng::LogLevel::Info);
    // Without a tag no prefix is added; "replay:" is part of the message and stays as it is.
    eng::log("replay: the session ends in the recorded state");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, eng::LogLevel::Info);
    EXPECT_EQ(shown[0].second, "replay: the session ends in the recorded state");
    eng::setShownLogLevel(eng::LogLevel::Warning);
    // Counts as Info, which is below Warning, so the number of lines stays at one.
    eng::log("dropped");
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(LogOutputTest, SinkSeesEveryLevelAsWrittenAndTheOutputNothing) {
    // The output would show just one of the four lines at this level; the sink must get all four,
    // so it is not subject to the filter.
    eng::setShownLogLevel(eng::LogLevel::Error);
    std::vector<std::pair<eng::LogLevel, std::string>> captured;
    // While set, the sink takes the lines in place of the output, and without letter or tag. It
    // writes to a local vector, so it is removed before the test ends.
    eng::setLogSink(
        [&](eng::LogLevel level, const std::string& line) { captured.emplace_back(level, line); });
    oneOfEach();
    eng::setLogSink(nullptr);
    const std::vector<std::pair<eng::LogLevel, std::string>> expected = {
        {eng::LogLevel::Debug, "save exp 7"},
        {eng::LogLevel::Info, "zpack: using pack"},
        {eng::LogLevel::Warning, "save file x is damaged"},
        {eng::LogLevel::Error, "cannot write y"},
    };
    EXPECT_EQ(captured, expected);
    EXPECT_TRUE(shown.empty());
    // With the sink gone, lines reach the output again.
    oneOfEach();
    // The level is still Error, so one of the four lines gets through.
    EXPECT_EQ(shown.size(), 1u);
}

} // namespace
