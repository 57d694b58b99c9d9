#pragma once
// The one random stream (srand48/lrand48) and the one place that seeds it: from the launch seed
// when one was given (nothing then reseeds from the time), else from the game clock. The text
// utilities on first use and each scene as it starts call it, so a seeded round replays draw for
// draw, and every round of a seeded process starts from the same draws.
#include <cstdint>

namespace roundrandom {
void seed();
/// The launch seed, handed in at start (none: scenes seed from the clock).
void useLaunchSeed(bool given, uint64_t seed);
} // namespace roundrandom
