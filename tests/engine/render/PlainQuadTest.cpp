/*
 * Checks when a quad of four vertices and six indices can be drawn as a plain rectangle copy, and
 * which whole pixels and texels that copy covers. Accepted quads are compared number by number,
 * refused ones need just a false result, and a last case has no picture behind it. The textured
 * cases assume a picture of 80 x 80, so a texture coordinate times 80 gives the texel.
 */
#include "engine/render/PlainQuad.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace eng;

namespace {

// Here the triangles share the edge from corner 1 to corner 2; in the next list they share the one
// from 0 to 3. Both must be recognised as the same rectangle.
const int kAbcCbd[6] = {0, 1, 2, 2, 1, 3}; // how sprites and nine-patches index their quads
const int kAbcAcd[6] = {0, 1, 3, 0, 3, 2}; // the other diagonal

// The struct around the array lets rect() return four vertices by value and lets a case keep its
// own copy.
struct Corners {
    Vertex v[4];
};

// Corners in output pixels: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
Corners rect(float x, float y, float w, float h, float u0, float v0, float u1, float v1,
             Color4B c = {255, 255, 255, 255}) {
    return {{{{x, y}, {u0, v0}, c},
             {{x + w, y}, {u1, v0}, c},
             {{x, y + h}, {u0, v1}, c},
             {{x + w, y + h}, {u1, v1}, c}}};
}

} // namespace

TEST(PlainQuad, ReadsRectanglesAndTheTexelsTheyShow) {
    // In the first case u runs from 0.25 * 80 = 20 to 0.625 * 80 = 50, so 30 texels meet 30
    // pixels. A left edge at 10.6 has passed the centre of pixel 10 at 10.5, so the copy starts at
    // pixel 11, whose centre 11.5 still shows texel 20.
    struct Case {
        const char* what;
        Corners corners;
        const int* indices;
        PlainQuad want;
    } cases[] = {
        {"one texel a pixel",
         rect(10, 20, 30, 40, 0.25f, 0.5f, 0.625f, 1.f),
         kAbcCbd,
         {10, 20, 30, 40, 20, 40, 30, 40}},
        {"the other diagonal",
         rect(10, 20, 30, 40, 0.25f, 0.5f, 0.625f, 1.f),
         kAbcAcd,
         {10, 20, 30, 40, 20, 40, 30, 40}},
        // A pixel shows the texel under its centre: 10.3 covers pixels from 10, texel 20.2 + 0.2.
        {"between pixels",
         rect(10.3f, 20.f, 30, 40, 0.2525f, 0.5f, 0.6275f, 1.f),
         kAbcCbd,
         {10, 20, 30, 40, 20, 40, 30, 40}},
        {"past a pixel centre",
         rect(10.6f, 20.f, 30, 40, 0.25f, 0.5f, 0.625f, 1.f),
         kAbcCbd,
         {11, 20, 30, 40, 20, 40, 30, 40}},
        {"stretched, whole texels",
         rect(0, 0, 160, 40, 0.f, 0.f, 1.f, 0.5f),
         kAbcCbd,
         {0, 0, 160, 40, 0, 0, 80, 40}},
    };
    for (const Case& c : cases) {
        PlainQuad got;
        ASSERT_TRUE(findPlainQuad(c.corners.v, 4, c.indices, 80, 80, got)) << c.what;
        // Compared as one list, so a failure prints the whole rectangle and not a single number.
        EXPECT_EQ((std::vector<int>{got.x, got.y, got.w, got.h, got.srcX, got.srcY, got.srcW, got.srcH}),
                  (std::vector<int>{c.want.x, c.want.y, c.want.w, c.want.h, c.want.srcX, c.want.srcY,
                                    c.want.srcW, c.want.srcH}))
            << c.what;
    }
}

TEST(PlainQuad, LeavesToTheTrianglesWhatACopyCannotDraw) {
    auto turned = rect(0, 0, 20, 10, 0, 0, 0.25f, 0.125f);
    // With these two exchanged, u grows downwards and v grows to the right, which a row-by-row
    // copy cannot follow.
    std::swap(turned.v[1].uv, turned.v[2].uv); // a sheet frame stored turned a quarter
    auto mirrored = rect(0, 0, 20, 10, 0.25f, 0, 0, 0.125f);
    auto flipped = rect(0, 0, 20, 10, 0, 0.125f, 0.25f, 0);
    auto shaded = rect(0, 0, 20, 10, 0, 0, 0.25f, 0.125f);
    shaded.v[3].color = {255, 0, 0, 255};
    auto skewed = rect(0, 0, 20, 10, 0, 0, 0.25f, 0.125f);
    skewed.v[3].position.x += 0.5f;
    // The range runs from texel 8.24 to 28.24, 20 texels over 40 pixels. The stretched case
    // accepted above starts and ends on whole texels.
    auto between = rect(0, 0, 40, 10, 0.103f, 0, 0.353f, 0.125f); // stretched from inside a texel
    // Texels 72 to 92 of a picture that is 80 wide.
    auto outside = rect(0, 0, 20, 10, 0.9f, 0, 1.15f, 0.125f);
    // From 0 to 0.2 the quad never reaches the first pixel centre at 0.5.
    auto empty = rect(0, 0, 0.2f, 10, 0, 0, 0.f, 0.125f);
    // Ordered comparisons with NaN are false, so a range check written the wrong way round would
    // let this quad through.
    auto nowhere = rect(0, 0, 20, 10, 0, 0, 0.25f, 0.125f);
    for (Vertex& v : nowhere.v)
        v.position.x = std::nanf("");
    // Neither the edge nor the width fits a 32-bit int, and converting such a float is undefined,
    // so the range has to be tested before the conversion.
    auto far = rect(-3e9f, 0, 6e9f, 10, 0, 0, 1.f, 0.125f);
    const int shared[6] = {0, 1, 2, 1, 2, 3}; // not the two triangles of one quad
    // With four vertices the last valid index is 3; using index 4 would read beyond the array.
    const int past[6] = {0, 1, 2, 2, 1, 4};
    struct Case {
        const char* what;
        // A reference, so the quads above must outlive the table.
        const Corners& corners;
        const int* indices;
    } cases[] = {
        {"turned", turned, kAbcCbd},           {"mirrored", mirrored, kAbcCbd},
        {"upside down", flipped, kAbcCbd},     {"shaded", shaded, kAbcCbd},
        {"skewed", skewed, kAbcCbd},           {"mid-texel stretch", between, kAbcCbd},
        {"off the picture", outside, kAbcCbd}, {"no pixel", empty, kAbcCbd},
        {"other triangles", mirrored, shared}, {"index past the corners", turned, past},
        {"not a number", nowhere, kAbcCbd},    {"billions of pixels wide", far, kAbcCbd},
    };
    for (const Case& c : cases) {
        PlainQuad got;
        EXPECT_FALSE(findPlainQuad(c.corners.v, 4, c.indices, 80, 80, got)) << c.what;
    }
}

// The four corners share one texture coordinate, so the picture's size may be 0 x 0. The left edge
// lies exactly on the centre of pixel 5 and includes it, while the right edge at 15.5 leaves pixel
// 15 out: 10 pixels from 5 to 14. The source width still comes back as 10, equal to the drawn
// width.
TEST(PlainQuad, FlatColourNeedsNoTexels) {
    auto flat = rect(5.5f, 0, 10, 10, 0.5f, 0.5f, 0.5f, 0.5f, {0, 255, 0, 128});
    PlainQuad got;
    ASSERT_TRUE(findPlainQuad(flat.v, 4, kAbcCbd, 0, 0, got));
    EXPECT_EQ(got.x, 5);
    EXPECT_EQ(got.w, 10);
    EXPECT_EQ(got.srcW, 10);
    EXPECT_EQ(got.color.a, 128);
}
