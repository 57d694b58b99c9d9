// Any bytes as a session recording: reading must either refuse them with a reason or give a session
// whose every number is one a replay can run with (finite steps, touches and sizes within bounds).
#include "engine/base/Log.h"
#include "engine/runtime/Clock.h"
#include "platform/SessionFile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

// Fuzz entry that turns each broken promise of readSessionText into an abort, which libFuzzer
// records as a crash. A refusal ends the run once its reason is seen to be non-empty; an accepted
// session has its header, frames, events and file names checked in turn, with checkEvents serving
// both the frames and the trailing events.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogSink([](eng::LogLevel, const std::string&) {});
    return 0;
}

namespace {
void checkEvents(const std::vector<SessionEvent>& events) {
    for (const SessionEvent& e : events) {
        if (e.kind != SessionEvent::Kind::Touch)
            continue;
        // NaN compares false with every bound, so fabs alone would let it through; isfinite has to
        // be asked as well.
        if (!std::isfinite(e.x) || !std::isfinite(e.y) || std::fabs(e.x) > sessionlimits::kFarthestTouch ||
            std::fabs(e.y) > sessionlimits::kFarthestTouch || e.phase < 0 || e.phase > 3)
            std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Session session;
    std::string error;
    if (!readSessionText(text, session, error)) {
        if (error.empty())
            std::abort();
        return 0;
    }
    const SessionHeader& h = session.header;
    // The negated range also catches a NaN interval: both comparisons are false, so the negation
    // aborts.
    if (!(h.interval > 0 && h.interval <= sessionlimits::kLongestInterval) || h.windowWidth < 1 ||
        h.windowHeight < 1 || h.windowWidth > 16384 || h.windowHeight > 16384 || h.startMillis < 0 ||
        h.startMillis > sessionlimits::kLatestStartMillis)
        std::abort();
    if (static_cast<int64_t>(session.frames.size()) > sessionlimits::kMostFrames)
        std::abort();
    for (const SessionFrame& f : session.frames) {
        const double step = session.stepOf(f);
        if (!std::isfinite(step) || step < 0 || step > eng::Clock::kLongestStep)
            std::abort();
        checkEvents(f.events);
    }
    checkEvents(session.trailing);
    // File names must be relative, and ".." is refused anywhere, even inside "a..b".
    for (const auto& file : h.files)
        if (file.first.empty() || file.first[0] == '/' || file.first.find("..") != std::string::npos)
            std::abort();
    return 0;
}
