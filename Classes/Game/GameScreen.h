#pragma once
// The visible window in design points, as the simulation sees it (walls, bands, boundaries).
#include "engine/base/Types.h"

namespace GameScreen {

/// The director's window size, unless a size was forced (headless tools, tests, benchmarks).
eng::Size size();
/// A zero size returns to the director's.
void forceSize(const eng::Size& size);

} // namespace GameScreen
