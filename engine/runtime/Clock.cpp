/*
 * Supplies frame steps and clock readings from one shared state, in real, simulated or paced mode.
 * Real readings are the system clocks less the time spent held; simulated and paced ones are a
 * start time plus an offset that tickFrame and advance push forward. Switching mode clears the
 * frame timer, a pending step and the holds, so it has to come before setNextStep or hold.
 * tickFrame also leaves the step it took for lastStep and lastStepMicros to report.
 */
#include "engine/runtime/Clock.h"

#include <algorithm>
#include <chrono>

namespace eng {

namespace {
struct ClockState {
    bool simulated = false;
    int64_t simStartMillis = 0;
    double simOffset = 0.0; ///< seconds since simStartMillis
    bool haveLastTick = false;
    double lastTick = 0.0;
    bool paced = false;
    bool haveNextStep = false;
    double nextStep = 0.0;
    double lastStep = 0.0;
    int64_t lastStepMicros = -1;
    int holds = 0;
    double heldSince = 0.0; ///< real monotonic seconds when the current hold began
    double heldTotal = 0.0; ///< real seconds held by earlier holds (real mode)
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

namespace {
// Real mode: how far the game's clock stands behind the real one.
double realHeldSeconds(const ClockState& s) {
    // During a hold this grows as fast as the real clock, so the difference stands still. With 3 s
    // from earlier holds and a current one begun 2 s ago it gives 5 s.
    return s.heldTotal + (s.holds > 0 ? realMonotonic() - s.heldSince : 0.0);
}
} // namespace

int64_t Clock::nowMillis() {
    const ClockState& s = state();
    if (!s.simulated)
        return realMillis() - static_cast<int64_t>(realHeldSeconds(s) * 1000.0);
    // Holds need no subtracting here, because a held tickFrame leaves the offset alone.
    return s.simStartMillis + static_cast<int64_t>(s.simOffset * 1000.0);
}

double Clock::nowSeconds() {
    const ClockState& s = state();
    if (!s.simulated)
        return static_cast<double>(realMillis()) / 1000.0 - realHeldSeconds(s);
    return static_cast<double>(s.simStartMillis) / 1000.0 + s.simOffset;
}

double Clock::monotonicSeconds() {
    const ClockState& s = state();
    return s.simulated ? s.simOffset : realMonotonic() - realHeldSeconds(s);
}

void Clock::useSimulated(int64_t startMillis) {
    ClockState& s = state();
    s.simulated = true;
    s.simStartMillis = startMillis < 0 ? realMillis() : startMillis;
    s.simOffset = 0.0;
    s.haveLastTick = false;
    s.paced = false;
    s.haveNextStep = false;
    // Open holds are forgotten, and the release() calls that belonged to them are then ignored.
    s.holds = 0;
    s.heldTotal = 0.0;
}

void Clock::useReal() {
    ClockState& s = state();
    s.simulated = false;
    s.haveLastTick = false;
    s.paced = false;
    s.haveNextStep = false;
    s.holds = 0;
    s.heldTotal = 0.0;
}

void Clock::usePaced(int64_t startMillis) {
    useSimulated(startMillis);
    // Set after useSimulated, which clears the flag.
    state().paced = true;
}

// The step is used once; a second call before the next frame replaces the first, and a held frame
// discards it.
void Clock::setNextStep(double seconds) {
    ClockState& s = state();
    s.haveNextStep = true;
    // NaN is no step at all; infinity the longest one.
    s.nextStep = seconds > 0.0 ? std::min(seconds, Clock::kLongestStep) : 0.0;
}

double Clock::lastStep() { return state().lastStep; }
int64_t Clock::lastStepMicros() { return state().lastStepMicros; }

bool Clock::isSimulated() { return state().simulated; }

// With an offset of 2.5 s, setting 10000 stores a start of 7500, so nowMillis reads 10000 while
// monotonicSeconds still reads 2.5.
void Clock::setMillis(int64_t millis) {
    ClockState& s = state();
    if (!s.simulated)
        return;
    // Moves the wall clock only; stopwatches (the offset) keep running forward.
    s.simStartMillis = millis - static_cast<int64_t>(s.simOffset * 1000.0);
}

// Moves the clock between frames without touching lastStep. Zero, negative and NaN amounts are
// ignored.
void Clock::advance(double seconds) {
    ClockState& s = state();
    if (s.simulated && seconds > 0.0)
        s.simOffset += seconds;
}

float Clock::tickFrame(double interval) {
    ClockState& s = state();
    if (s.holds > 0) {
        // Held: the frame happens (drawing, input) but no time passes. A recorded session notes a
        // zero step, which its replay takes as it stands.
        s.haveNextStep = false;
        // Keeping the tick current through a hold makes the first measured frame after it count
        // from the last held frame, not from the start of the hold.
        s.haveLastTick = true;
        s.lastTick = realMonotonic();
        s.lastStep = 0.0;
        s.lastStepMicros = s.simulated && s.paced ? 0 : -1;
        return 0.f;
    }
    if (s.simulated) {
        double step = interval;
        s.lastStepMicros = -1;
        // A requested step wins over both the measured time and the interval.
        if (s.haveNextStep) {
            step = s.nextStep;
            s.haveNextStep = false;
        } else if (s.paced) {
            const double now = realMonotonic();
            // The first paced frame has nothing to measure from, so it takes the interval and
            // reports -1 microseconds.
            if (s.haveLastTick) {
                // Whole microseconds: the same integer gives the same step when played again.
                const double measured = std::min(now - s.lastTick, Clock::kLongestStep);
                // Adding 0.5 rounds to the nearest: 0.0166667 s becomes 16667, and the step is
                // then rebuilt from that integer as 0.016667 s.
                s.lastStepMicros = measured > 0.0 ? static_cast<int64_t>(measured * 1e6 + 0.5) : 0;
                step = static_cast<double>(s.lastStepMicros) * 1e-6;
            }
            s.haveLastTick = true;
            s.lastTick = now;
        }
        // The offset adds up in double; only the value returned to the caller is narrowed to
        // float.
        s.simOffset += step;
        s.lastStep = step;
        return static_cast<float>(step);
    }
    const double now = realMonotonic();
    // Unlike a paced step, a real one has no upper limit, so a long stall comes through in full
    // unless resetFrameTimer was called.
    double dt = s.haveLastTick ? now - s.lastTick : interval;
    s.haveLastTick = true;
    s.lastTick = now;
    if (dt < 0.0)
        dt = 0.0;
    s.lastStep = dt;
    s.lastStepMicros = -1;
    return static_cast<float>(dt);
}

// With no last tick, the next real or paced frame takes its nominal interval.
void Clock::resetFrameTimer() { state().haveLastTick = false; }

void Clock::hold() {
    ClockState& s = state();
    // Only the outermost hold notes the time. Holds at 100 s and 102 s, released at 105 s and 110
    // s, add 10 s once, at the last release.
    if (s.holds++ == 0)
        s.heldSince = realMonotonic();
}

void Clock::release() {
    ClockState& s = state();
    // A release without a matching hold is ignored, so the count never drops below zero.
    if (s.holds == 0)
        return;
    if (--s.holds == 0)
        s.heldTotal += realMonotonic() - s.heldSince;
}

bool Clock::isHeld() { return state().holds > 0; }

} // namespace eng
