/*
 * Checks progress shapes in a unit square with y up: the radial fan by its area and end points,
 * the bar by its rectangle.
 */
#include "engine/nodes/ProgressGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace eng;

namespace {
// Sums the triangles between the first point and each neighbouring pair after it. fabs makes
// winding irrelevant, so both sweep directions compare alike. Writing i + 1 < size, not i < size -
// 1, avoids unsigned wrap on an empty fan.
float fanArea(const std::vector<Vec2>& fan) {
    float area = 0.f;
    for (size_t i = 1; i + 1 < fan.size(); ++i)
        area += std::fabs((fan[i] - fan[0]).cross(fan[i + 1] - fan[0])) * 0.5f;
    return area;
}
} // namespace

TEST(RadialProgress, AreaFollowsThePercentageAndDirection) {
    struct Case {
        float percent;
        bool reversed;
        float area;
        Vec2 last; // where the sweep ends
    } cases[] = {
        {0.f, false, 0.f, {}},
        {25.f, false, 0.25f, {1.f, 0.5f}},
        {50.f, false, 0.5f, {0.5f, 0.f}},
        {25.f, true, 0.25f, {0.f, 0.5f}},
        {75.f, true, 0.75f, {1.f, 0.5f}},
        {100.f, false, 1.f, {0.5f, 1.f}},
        {150.f, false, 1.f, {0.5f, 1.f}}, // clamped
    };
    // A quarter sweep ends at the right edge (1, 0.5), or at the left edge (0, 0.5) when reversed;
    // both cover 0.25 of the square.
    for (const Case& c : cases) {
        auto fan = radialProgressFan(c.percent, c.reversed, Vec2(0.5f, 0.5f));
        EXPECT_NEAR(fanArea(fan), c.area, 1e-3f) << c.percent << (c.reversed ? " reversed" : "");
        if (c.area == 0.f) {
            EXPECT_TRUE(fan.empty());
            // An empty fan has no fan[0] or back() to check.
            continue;
        }
        EXPECT_EQ(fan[0], Vec2(0.5f, 0.5f));
        EXPECT_NEAR(fan[1].x, 0.5f, 1e-4f); // starts at 12 o'clock
        EXPECT_NEAR(fan[1].y, 1.f, 1e-4f);
        EXPECT_NEAR(fan.back().x, c.last.x, 1e-3f);
        EXPECT_NEAR(fan.back().y, c.last.y, 1e-3f);
    }
}

TEST(BarProgress, GrowsFromTheMidpointAlongTheChangingAxis) {
    Rect fromLeft = barProgressRect(30.f, Vec2(0, 0.5f), Vec2(1, 0));
    EXPECT_EQ(fromLeft.origin, Vec2(0, 0));
    EXPECT_NEAR(fromLeft.size.width, 0.3f, 1e-6f);
    EXPECT_EQ(fromLeft.size.height, 1.f);
    // Anchored at the right edge, a 30% bar starts at 1 - 0.3 = 0.7.
    Rect fromRight = barProgressRect(30.f, Vec2(1, 0), Vec2(1, 0));
    EXPECT_NEAR(fromRight.origin.x, 0.7f, 1e-6f);
    Rect vertical = barProgressRect(40.f, Vec2(0, 0), Vec2(0, 1));
    EXPECT_EQ(vertical.size.width, 1.f);
    EXPECT_NEAR(vertical.size.height, 0.4f, 1e-6f);
    EXPECT_EQ(barProgressRect(-5.f, Vec2(0, 0), Vec2(1, 0)).size.width, 0.f);
}
