#include "engine/nodes/NinePatchLayout.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {
// The slice showing the picture's corner (u0 == 0 / u1 == 1 etc.).
const NinePatchSlice* sliceAt(const std::vector<NinePatchSlice>& s, float u0, float v0) {
    for (const auto& x : s)
        if (x.u0 == u0 && x.v0 == v0)
            return &x;
    return nullptr;
}
} // namespace

TEST(NinePatchLayout, LargerTargetKeepsCornersAndStretchesTheMiddle) {
    // 30x30 picture, default insets: 10-point caps all round.
    auto s = layoutNinePatch(Size(30, 30), Rect::ZERO, Size(200, 100));
    ASSERT_EQ(s.size(), 9u);
    const NinePatchSlice* bl = sliceAt(s, 0.f, 0.f);
    ASSERT_NE(bl, nullptr);
    EXPECT_EQ(bl->dest, Rect(0, 0, 10, 10));
    EXPECT_NEAR(bl->u1, 1.f / 3.f, 1e-6f);
    const NinePatchSlice* centre = sliceAt(s, bl->u1, bl->v1);
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->dest, Rect(10, 10, 180, 80));
    float right = 0, top = 0;
    for (const auto& x : s) {
        right = std::max(right, x.dest.getMaxX());
        top = std::max(top, x.dest.getMaxY());
    }
    EXPECT_EQ(right, 200.f);
    EXPECT_EQ(top, 100.f);
}

TEST(NinePatchLayout, SmallerTargetShrinksCapsInsteadOfOverlapping) {
    // Caps of 20 left, 10 right (of a 40-wide picture), target only 15 wide.
    Rect caps(20, 5, 10, 10); // top cap 5, bottom cap 25 - 10 - 5 = 10 (picture 40x25)
    auto s = layoutNinePatch(Size(40, 25), caps, Size(15, 60));
    // No centre column left: six slices, corners scaled by 15 / 30.
    ASSERT_EQ(s.size(), 6u);
    for (const auto& x : s) {
        EXPECT_GE(x.dest.origin.x, 0.f);
        EXPECT_LE(x.dest.getMaxX(), 15.f + 1e-4f);
        EXPECT_GT(x.dest.size.width, 0.f);
    }
    const NinePatchSlice* bl = sliceAt(s, 0.f, 0.f);
    ASSERT_NE(bl, nullptr);
    EXPECT_FLOAT_EQ(bl->dest.size.width, 10.f);
    EXPECT_FLOAT_EQ(bl->dest.size.height, 10.f); // heights fit: bottom cap kept
    EXPECT_FLOAT_EQ(bl->u1, 0.5f);
}

TEST(NinePatchLayout, CentrePixelInsetAndBadInsets) {
    // The dialogs' "1 x 1 at the centre": caps of almost half the picture each way.
    auto s = layoutNinePatch(Size(41, 41), Rect(20, 20, 1, 1), Size(400, 300));
    const NinePatchSlice* bl = sliceAt(s, 0.f, 0.f);
    ASSERT_NE(bl, nullptr);
    EXPECT_EQ(bl->dest.size, Size(20, 20));
    // Insets outside the picture fall back to the middle third.
    EXPECT_EQ(effectiveCapInsets(Size(30, 60), Rect(25, 0, 10, 10)), Rect(10, 20, 10, 20));
    EXPECT_TRUE(layoutNinePatch(Size(30, 30), Rect::ZERO, Size(0, 10)).empty());
}
