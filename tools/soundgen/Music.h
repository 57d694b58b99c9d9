#pragma once

#include "Synth.h"

namespace soundgen {

// The looping background tune of the sea: 32 bars at 108 beats a minute (about 71 s), rendered
// on a wrapping buffer so the last bar flows straight into the first.
Buffer renderSeaTheme();

} // namespace soundgen
