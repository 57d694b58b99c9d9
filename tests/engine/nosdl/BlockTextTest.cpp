/*
 * Pins down how TextRasterizer breaks, measures and draws text, using a 20-point size so that
 * expected widths and pixel positions can be worked out by hand.
 */
#include "engine/render/TextRasterizer.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

TextStyle style(float size) {
    TextStyle s;
    s.fontSize = size;
    return s;
}

TEST(BlockText, LinesBreakAtSpacesNewlinesAndBetweenWideCharacters) {
    struct Case {
        const char* text;
        float maxWidth; // 20-point text: narrow glyphs 10 wide, wide ones 20
        std::vector<std::string> lines;
    } cases[] = {
        {"coins coins coins", 120.f, {"coins coins", "coins"}},
        {"a\nb\n\nc", 0.f, {"a", "b", "", "c"}},
        {"abcdefgh", 30.f, {"abc", "def", "gh"}}, // a word wider than the line is cut
        {"恭喜获得金币", 70.f, {"恭喜获", "得金币"}},
        {"", 0.f, {""}},
    };
    // "coins coins" is 11 x 10 = 110 and fits in 120, while the third word would make 170. Three
    // wide glyphs take 60 of 70 and a fourth would need 80. A maxWidth of 0 breaks only at
    // newlines.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextRasterizer::layoutLines(c.text, style(20.f), c.maxWidth), c.lines);
    }
    EXPECT_FLOAT_EQ(TextRasterizer::measureLine("ab金", style(20.f)), 40.f);
}

TEST(BlockText, ImageFitsTheLinesAndShowsInkInTheFillColour) {
    TextStyle s = style(20.f);
    s.fillColor = Color4B(200, 100, 50, 255);
    RasterizedText out;
    ASSERT_TRUE(TextRasterizer::rasterize("ab\nc", s, out));
    EXPECT_EQ(out.width, 20);
    EXPECT_EQ(out.height, 48); // two lines of 1.2 x the size
    EXPECT_EQ(out.lines, (std::vector<std::string>{"ab", "c"}));
    // Pixel (5, 12) is the middle of the first glyph's cell, 10 wide and 24 high.
    const uint8_t* middle = &out.rgba[(static_cast<size_t>(12) * out.width + 5) * 4];
    EXPECT_EQ(middle[0], 200);
    EXPECT_EQ(middle[3], 255);

    s.dimensions = Size(100.f, 60.f);
    s.hAlign = TextHAlignment::Right;
    ASSERT_TRUE(TextRasterizer::rasterize("a", s, out));
    EXPECT_EQ(out.width, 100);
    EXPECT_EQ(out.height, 60);
    // The glyph is 10 wide and ends at x = 100, so x = 2 is clear and x = 95 has ink; + 3 reads
    // alpha.
    EXPECT_EQ(out.rgba[(static_cast<size_t>(10) * 100 + 2) * 4 + 3], 0)
        << "right-aligned: the left stays clear";
    EXPECT_EQ(out.rgba[(static_cast<size_t>(10) * 100 + 95) * 4 + 3], 255);
}

} // namespace
