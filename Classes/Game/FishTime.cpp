#include "Game/FishTime.h"

#include "engine/runtime/Clock.h"

namespace FishTime {
namespace {
// The engine's one clock: real time in a window, simulated time in headless runs.
int64_t realNow() { return static_cast<int64_t>(eng::Clock::monotonicSeconds() * 1e9); }
NowFunction g_now = &realNow;
} // namespace

void setClock(NowFunction now) { g_now = now ? now : &realNow; }
int64_t nowNanos() { return g_now(); }

} // namespace FishTime
