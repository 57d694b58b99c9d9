#pragma once
// The visible part of a progress timer's picture, in picture fractions (0..1, y up).
#include "engine/base/Types.h"

#include <vector>

namespace eng {

/// A fan: the centre (`midpoint`) first, then the edge from 12 o'clock sweeping `percent` of a turn,
/// clockwise unless `reversed`. Empty at 0; the whole rectangle at 100.
std::vector<Vec2> radialProgressFan(float percent, bool reversed, const Vec2& midpoint);

/// The rectangle a bar shows: along each axis whose change rate is 1 it grows from `midpoint`
/// (0 grows from the left/bottom, 1 from the right/top, 0.5 from the middle outwards).
Rect barProgressRect(float percent, const Vec2& midpoint, const Vec2& changeRate);

} // namespace eng
