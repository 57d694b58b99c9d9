#include "engine/runtime/Clock.h"

#include <chrono>

namespace eng {

namespace {
struct ClockState {
    bool simulated = false;
    int64_t simStartMillis = 0;
    double simOffset = 0.0; ///< seconds since simStartMillis
    bool haveLastTick = false;
    double lastTick = 0.0;
};

ClockState& state() {
    static ClockState s;
    return s;
}

int64_t realMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

double realMonotonic() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

int64_t Clock::nowMillis() {
    const ClockState& s = state();
    if (!s.simulated) return realMillis();
    return s.simStartMillis + static_cast<int64_t>(s.simOffset * 1000.0);
}

double Clock::nowSeconds() {
    const ClockState& s = state();
    if (!s.simulated) return static_cast<double>(realMillis()) / 1000.0;
    return static_cast<double>(s.simStartMillis) / 1000.0 + s.simOffset;
}

double Clock::monotonicSeconds() {
    const ClockState& s = state();
    return s.simulated ? s.simOffset : realMonotonic();
}

void Clock::useSimulated(int64_t startMillis) {
    ClockState& s = state();
    s.simulated = true;
    s.simStartMillis = startMillis < 0 ? realMillis() : startMillis;
    s.simOffset = 0.0;
    s.haveLastTick = false;
}

void Clock::useReal() {
    ClockState& s = state();
    s.simulated = false;
    s.haveLastTick = false;
}

bool Clock::isSimulated() { return state().simulated; }

void Clock::setMillis(int64_t millis) {
    ClockState& s = state();
    if (!s.simulated) return;
    // Moves the wall clock only; stopwatches (the offset) keep running forward.
    s.simStartMillis = millis - static_cast<int64_t>(s.simOffset * 1000.0);
}

void Clock::advance(double seconds) {
    ClockState& s = state();
    if (s.simulated && seconds > 0.0) s.simOffset += seconds;
}

float Clock::tickFrame(double interval) {
    ClockState& s = state();
    if (s.simulated) {
        s.simOffset += interval;
        return static_cast<float>(interval);
    }
    const double now = realMonotonic();
    double dt = s.haveLastTick ? now - s.lastTick : interval;
    s.haveLastTick = true;
    s.lastTick = now;
    if (dt < 0.0) dt = 0.0;
    return static_cast<float>(dt);
}

void Clock::resetFrameTimer() { state().haveLastTick = false; }

} // namespace eng
