#pragma once
// A stopwatch in float seconds. It reads the game's one clock through a hook so that headless
// rounds (simulated time) and tests (a fake clock) see the same time as everything else.
#include <cstdint>

namespace FishTime {

/// Nanoseconds on the game's clock; the default reads the engine's one clock.
using NowFunction = int64_t (*)();
void setClock(NowFunction now); // null restores the engine's clock
int64_t nowNanos();

class Timer {
public:
    Timer() { reset(); }
    void reset() { m_start = nowNanos(); }
    float diff() const { return static_cast<float>(nowNanos() - m_start) / 1000000000.0f; }

private:
    int64_t m_start = 0;
};

} // namespace FishTime
