#pragma once
// The jagged line of a lightning bolt: midpoint displacement between the two ends, so each new seed
// gives a new bolt with the ends fixed.
#include "engine/base/Types.h"

#include <cstdint>
#include <vector>

namespace eng {

/// Points from `from` to `to` (both included). `displacement` is the largest sideways jump of the first
/// split (halved at each finer level); `detail` stops splitting below that length.
std::vector<Vec2> makeLightningPath(const Vec2& from, const Vec2& to, float displacement, float detail,
                                    uint32_t seed);

} // namespace eng
