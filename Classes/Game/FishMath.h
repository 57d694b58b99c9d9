#pragma once
// The small geometry every part of the simulation shares: headings in degrees counter-clockwise
// from +x, distances in design points, and the physics scale of 32 points per metre.
#include <cmath>

namespace FishMath {

constexpr float kPi = 3.1415927f;
constexpr float kMetresPerPoint = 0.03125f;

/// atan(dy/dx), turned half a circle when dx < 0, in degrees. dx == 0 gives +-90.
inline float directionDegrees(float dx, float dy) {
    float rad;
    if (dx == 0.f)
        rad = dy < 0.f ? -kPi / 2.f : kPi / 2.f;
    else
        rad = std::atan(dy / dx);
    if (dx < 0.f)
        rad -= kPi;
    return rad * 180.f / kPi;
}

inline float direction(float fromX, float fromY, float toX, float toY) {
    return directionDegrees(toX - fromX, toY - fromY);
}

/// Distance computed in double precision from float differences.
inline float twoPointLength(float x1, float y1, float x2, float y2) {
    const double dx = static_cast<double>(x1 - x2);
    const double dy = static_cast<double>(y1 - y2);
    return static_cast<float>(std::sqrt(dy * dy + dx * dx));
}

/// A bullet leaving a wall whose normal-facing angle is `wallAngle`.
inline float bounceAngle(float wallAngle, float bulletAngle) { return 2.f * wallAngle - bulletAngle + 180.f; }

/// Centre (fraction of the width) of the vertical band of width `share` that holds x.
inline double explosionBandCentre(float x, float screenWidth, double share) {
    return static_cast<double>(static_cast<long long>(x / screenWidth / share)) * share + share * 0.5;
}

} // namespace FishMath
