/*
 * Lays out, measures and rasterizes short strings and checks the result by its line breaks, its
 * size and where its ink falls. Where glyph shapes matter, the checks use ranges or widths
 * measured in the same test rather than one font's exact metrics. inkColumns reads the alpha of
 * the RGBA pixels, and the alignment and missing-font tests build on it.
 */
#include "engine/render/TextRasterizer.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {
// Leftmost and rightmost columns with any ink, over rows [y0, y1).
std::pair<int, int> inkColumns(const RasterizedText& t, int y0, int y1) {
    // With no ink the result is {width, -1}, so a second value of 0 or more means that something
    // was drawn.
    int lo = t.width, hi = -1;
    // Alpha of 64 or less is ignored, which keeps the faint fringe of smoothed glyphs out of the
    // bounds.
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < t.width; ++x)
            if (t.rgba[(static_cast<size_t>(y) * t.width + x) * 4 + 3] > 64) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
    return {lo, hi};
}
TextStyle style(float size, float width = 0.f, float height = 0.f) {
    TextStyle s;
    s.fontSize = size;
    s.dimensions = Size(width, height);
    return s;
}
} // namespace

TEST(TextRasterizer, WrapsAtWordsAndBreaksOnNewlines) {
    TextStyle s = style(20);
    float one = TextRasterizer::measureLine("coins", s);
    ASSERT_GT(one, 20.f);
    // At 2.2 words wide a line has room for two words and a space but not for three words.
    auto lines = TextRasterizer::layoutLines("coins coins coins", s, one * 2.2f);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "coins coins");
    EXPECT_EQ(lines[1], "coins");
    // A width of 0 turns wrapping off, leaving the newlines to split the text. The empty line
    // between b and c counts, which makes four.
    EXPECT_EQ(TextRasterizer::layoutLines("a\nb\n\nc", s, 0.f).size(), 4u);
    // A word longer than the width is broken rather than overflowing.
    auto broken = TextRasterizer::layoutLines("abcdefghijklmnop", s, one);
    EXPECT_GT(broken.size(), 1u);
    for (const auto& l : broken)
        EXPECT_LE(TextRasterizer::measureLine(l, s), one + 0.5f);
}

TEST(TextRasterizer, ChineseBreaksBetweenCharactersAndUsesTheFallbackFont) {
    TextStyle s = style(24);
    float glyph = TextRasterizer::measureLine("金", s);
    EXPECT_GT(glyph, 10.f); // drawn from the fallback font, not an empty box
    auto lines = TextRasterizer::layoutLines("恭喜获得金币奖励", s, glyph * 3.5f);
    // 3.5 glyphs hold three whole characters, so the eight split 3 + 3 + 2.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "恭喜获");
}

TEST(TextRasterizer, FixedDimensionsAlignTheInk) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
    } cases[] = {{TextHAlignment::Left, TextVAlignment::Top},
                 {TextHAlignment::Center, TextVAlignment::Center},
                 {TextHAlignment::Right, TextVAlignment::Bottom}};
    for (const Case& c : cases) {
        TextStyle s = style(20, 300, 120);
        s.hAlign = c.h;
        s.vAlign = c.v;
        RasterizedText t;
        ASSERT_TRUE(TextRasterizer::rasterize("Hi", s, t));
        ASSERT_EQ(t.width, 300);
        ASSERT_EQ(t.height, 120);
        auto cols = inkColumns(t, 0, t.height);
        int rowLo = t.height, rowHi = -1;
        // One-row bands turn the column scan into a row scan: rows without ink answer -1 and are
        // passed over.
        for (int y = 0; y < t.height; ++y)
            if (inkColumns(t, y, y + 1).second >= 0) {
                rowLo = std::min(rowLo, y);
                rowHi = std::max(rowHi, y);
            }
        if (c.h == TextHAlignment::Left) {
            EXPECT_LT(cols.first, 5);
        }
        if (c.h == TextHAlignment::Right) {
            EXPECT_GT(cols.second, 290);
        }
        if (c.h == TextHAlignment::Center) {
            EXPECT_NEAR((cols.first + cols.second) / 2.0, 150.0, 4.0);
        }
        if (c.v == TextVAlignment::Top) {
            EXPECT_LT(rowLo, 12);
        }
        if (c.v == TextVAlignment::Bottom) {
            EXPECT_GT(rowHi, 105);
        }
        if (c.v == TextVAlignment::Center) {
            EXPECT_NEAR((rowLo + rowHi) / 2.0, 60.0, 8.0);
        }
    }
}

TEST(TextRasterizer, OutlineWidensTheImageAndZeroHeightGrowsWithTheLines) {
    TextStyle plain = style(30);
    TextStyle outlined = plain;
    outlined.outlineWidth = 4;
    outlined.outlineColor = {255, 125, 0, 255};
    RasterizedText a, b;
    ASSERT_TRUE(TextRasterizer::rasterize("Gift", plain, a));
    ASSERT_TRUE(TextRasterizer::rasterize("Gift", outlined, b));
    // An outline of 4 is added on both sides, 4 + 4 = 8, in width and in height.
    EXPECT_EQ(b.width, a.width + 8);
    EXPECT_EQ(b.height, a.height + 8);

    TextStyle wrapped = style(20, 60, 0);
    RasterizedText c;
    ASSERT_TRUE(TextRasterizer::rasterize("one two three four", wrapped, c));
    // The set width holds while the zero height grows, by at least the font size of 20 for each
    // line.
    EXPECT_EQ(c.width, 60);
    EXPECT_GE(c.lines.size(), 3u);
    EXPECT_GE(c.height, static_cast<int>(c.lines.size()) * 20);

    RasterizedText empty;
    ASSERT_TRUE(TextRasterizer::rasterize("", plain, empty));
    EXPECT_GE(empty.width, 1);
}

TEST(TextRasterizer, MissingFontFileFallsBackToTheDefault) {
    TextStyle s = style(20);
    s.fontName = "fonts/no-such-font.ttf";
    RasterizedText t;
    ASSERT_TRUE(TextRasterizer::rasterize("still here", s, t));
    EXPECT_GT(inkColumns(t, 0, t.height).second, 0);
}
