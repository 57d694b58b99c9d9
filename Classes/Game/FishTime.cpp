#include "Game/FishTime.h"

#include <chrono>

namespace FishTime {
namespace {
int64_t realNow()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}
NowFunction g_now = &realNow;
} // namespace

void setClock(NowFunction now) { g_now = now ? now : &realNow; }
int64_t nowNanos() { return g_now(); }

} // namespace FishTime
