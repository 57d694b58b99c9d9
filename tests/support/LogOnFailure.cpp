// A passing test's log lines are noise; a failing one's are the first thing to read. Each test's
// lines (debug included) are held back and printed only when it fails.
#include "engine/base/Log.h"
#include "engine/base/ProgramName.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Never freed: singletons torn down after the test program's listeners may still log.
struct HeldLines {
    std::mutex mutex;
    std::vector<std::string> lines;
};
HeldLines& held() {
    static HeldLines* h = new HeldLines;
    return *h;
}

class LogOnFailureListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        // Lines from before the test (static set-up, the previous test's tear-down) belong to no one.
        std::lock_guard<std::mutex> lock(held().mutex);
        held().lines.clear();
    }
    void OnTestEnd(const ::testing::TestInfo& info) override {
        std::vector<std::string> lines;
        {
            std::lock_guard<std::mutex> lock(held().mutex);
            lines.swap(held().lines);
        }
        if (!info.result()->Failed() || lines.empty())
            return;
        std::fprintf(stderr, "--- log of %s.%s (%zu lines)\n", info.test_suite_name(), info.name(),
                     lines.size());
        for (const auto& line : lines)
            std::fprintf(stderr, "%s\n", line.c_str());
        std::fprintf(stderr, "--- end of log\n");
    }
};

const bool s_logOnFailureInstalled = [] {
    // The default save folder and the lock message carry the program's name, as the desktop's do.
    eng::setProgramName("reefshot");
    eng::setShownLogLevel(eng::LogLevel::Debug);
    eng::setLogOutput([](eng::LogLevel, const std::string& line) {
        std::lock_guard<std::mutex> lock(held().mutex);
        held().lines.push_back(line);
    });
    ::testing::UnitTest::GetInstance()->listeners().Append(new LogOnFailureListener);
    return true;
}();

} // namespace
