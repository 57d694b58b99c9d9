/*
 * Computes which part of a unit square a progress display shows, with no knowledge of textures or
 * nodes. The radial form walks the square's border from 12 o'clock and returns a fan around the
 * centre; the bar form returns a rectangle. Both clamp their percentage and midpoint first.
 */
#include "engine/nodes/ProgressGeometry.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr float kPi = 3.14159265358979f;

// Angle of `p` seen from `c`, clockwise from straight up, in [0, 2pi).
float clockAngle(const Vec2& c, const Vec2& p) {
    // The arguments are swapped against the usual atan2(y, x), which puts zero at the top and
    // turns clockwise: a point straight to the right gives a quarter turn.
    float a = std::atan2(p.x - c.x, p.y - c.y);
    return a < 0.f ? a + 2.f * kPi : a;
}

// Where a ray from `c` at clock angle `a` leaves the unit square.
Vec2 edgePoint(const Vec2& c, float a) {
    Vec2 d(std::sin(a), std::cos(a));
    // The nearest wall along the ray has the smallest t; walls almost parallel to the ray are
    // skipped to avoid dividing by zero.
    float t = 1e9f;
    if (d.x > 1e-6f)
        t = std::min(t, (1.f - c.x) / d.x);
    if (d.x < -1e-6f)
        t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f)
        t = std::min(t, (1.f - c.y) / d.y);
    if (d.y < -1e-6f)
        t = std::min(t, -c.y / d.y);
    return {c.x + d.x * t, c.y + d.y * t};
}
} // namespace

std::vector<Vec2> radialProgressFan(float percent, bool reversed, const Vec2& midpoint) {
    std::vector<Vec2> fan;
    float p = std::min(100.f, std::max(0.f, percent)) / 100.f;
    if (p <= 0.f)
        return fan;
    // Reversed is the mirror image of clockwise around a mirrored centre.
    Vec2 c(std::min(1.f, std::max(0.f, reversed ? 1.f - midpoint.x : midpoint.x)),
           std::min(1.f, std::max(0.f, midpoint.y)));
    float sweep = p * 2.f * kPi;
    fan.push_back(c);
    fan.push_back(edgePoint(c, 0.f));
    const Vec2 corners[4] = {{1.f, 1.f}, {1.f, 0.f}, {0.f, 0.f}, {0.f, 1.f}};
    float angles[4];
    int order[4] = {0, 1, 2, 3};
    for (int i = 0; i < 4; ++i)
        angles[i] = clockAngle(c, corners[i]);
    // An off-centre midpoint changes the corner angles, so they are sorted. At 50 percent around
    // (0.5, 0.5) the fan is the centre, (0.5, 1), (1, 1), (1, 0), (0.5, 0).
    std::sort(order, order + 4, [&](int a, int b) { return angles[a] < angles[b]; });
    for (int i : order)
        if (angles[i] > 0.f && angles[i] < sweep)
            fan.push_back(corners[i]);
    // A full turn would be the same direction as the start, so it stops just short, and the first
    // edge point is repeated to close the fan.
    fan.push_back(edgePoint(c, std::min(sweep, 2.f * kPi - 1e-5f)));
    if (p >= 1.f)
        fan.push_back(fan[1]);
    if (reversed)
        for (Vec2& v : fan)
            v.x = 1.f - v.x;
    return fan;
}

Rect barProgressRect(float percent, const Vec2& midpoint, const Vec2& changeRate) {
    float p = std::min(100.f, std::max(0.f, percent)) / 100.f;
    // At 25 percent with rate (1, 0) and midpoint 0.5, fx is 0.25, fy stays 1 and the left edge is
    // 0.375.
    float fx = 1.f - std::min(1.f, std::max(0.f, changeRate.x)) * (1.f - p);
    float fy = 1.f - std::min(1.f, std::max(0.f, changeRate.y)) * (1.f - p);
    float mx = std::min(1.f, std::max(0.f, midpoint.x));
    float my = std::min(1.f, std::max(0.f, midpoint.y));
    return Rect(mx * (1.f - fx), my * (1.f - fy), fx, fy);
}

} // namespace eng
