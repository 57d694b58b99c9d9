#pragma once
// The one random stream (srand48/lrand48). Seeded from the game clock, or from the launch seed
// when one was given, so a seeded headless round replays draw for draw.
namespace roundrandom {
void seed();
}
