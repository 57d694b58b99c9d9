#include "data/RoundRandom.h"

#include <cstdlib>

#include "engine/runtime/Clock.h"

namespace roundrandom {
namespace {
bool g_seedGiven = false;
uint64_t g_seed = 0;
} // namespace

void useLaunchSeed(bool given, uint64_t seed) {
    g_seedGiven = given;
    g_seed = seed;
}

void seed() {
    // Each scene reseeds as it starts; with a launch seed that makes every scene's draws repeatable.
    if (g_seedGiven)
        srand48(static_cast<long>(g_seed));
    else
        srand48(static_cast<long>(eng::Clock::nowMillis() / 1000));
}
} // namespace roundrandom
