#include "Game/RoundRandom.h"

#include <cstdlib>

#include "engine/runtime/Clock.h"
#include "ui/LaunchOptions.h"

namespace roundrandom {
void seed()
{
    // Each scene reseeds as it starts; with a launch seed that makes every scene's draws repeatable.
    const LaunchOptions& options = LaunchOptions::get();
    if (options.seedGiven)
        srand48(static_cast<long>(options.seed));
    else
        srand48(static_cast<long>(eng::Clock::nowMillis() / 1000));
}
} // namespace roundrandom
