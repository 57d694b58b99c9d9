#pragma once
// The one clock: frame time, the wall clock the game reads and every stopwatch. Real by default;
// simulated (headless runs, tests) it moves only when told, one frame interval per frame, so a run
// with a fixed seed replays exactly.
#include <cstdint>

namespace eng {

class Clock {
public:
    /// The longest single step a simulated clock takes, in seconds: a paced frame after the machine
    /// slept, or a step a replay asks for, is cut to it.
    static constexpr double kLongestStep = 3600.0;

    /// Milliseconds / seconds since the Unix epoch.
    static int64_t nowMillis();
    static double nowSeconds();
    /// Seconds on a clock that never jumps back (stopwatches); the simulated time when simulated.
    static double monotonicSeconds();

    /// Switches to simulated time starting at `startMillis` since the epoch (< 0: the real time now).
    static void useSimulated(int64_t startMillis = -1);
    static void useReal();
    /// Simulated readings paced by real time: each frame's step is the real time since the last one,
    /// in whole microseconds, so a windowed session can be recorded and played again exactly.
    static void usePaced(int64_t startMillis);
    /// Simulated mode: the next tickFrame takes exactly this step instead of the interval (replays).
    static void setNextStep(double seconds);
    /// The step the last tickFrame added, and in whole microseconds when it was measured (paced
    /// mode), else -1.
    static double lastStep();
    static int64_t lastStepMicros();
    static bool isSimulated();
    /// Simulated mode only (ignored when real).
    static void setMillis(int64_t millis);
    static void advance(double seconds);

    /// Called once per frame by the director: the frame's dt. Simulated: advances by `interval` and
    /// returns it. Real: the time since the previous call (the interval on the first call).
    static float tickFrame(double interval);
    /// The next tickFrame measures from now (after the loop was stopped, so a pause is not a long frame).
    static void resetFrameTimer();
    /// Stops time for everything that reads this clock (frames step 0, the wall clock and
    /// stopwatches stand still) until as many release() calls as hold() calls: a paused game.
    /// After the release the wall clock runs on from where it stood, behind the real one by the hold.
    static void hold();
    static void release();
    static bool isHeld();
};

} // namespace eng
