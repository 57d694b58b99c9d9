/*
 * Parses a small font held in memory and lays out text with it, the expected numbers following
 * from the metrics in kFnt. createWithText reads the line height, page, glyphs and kerning pairs;
 * layoutBitmapText turns them into glyph rectangles, a total size and a list of characters the
 * font lacks.
 */
#include "engine/render/BitmapFont.h"
#include "engine/nodes/BitmapTextLayout.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {
// Holds '1' (49), '2' (50) and one Chinese glyph (37329 = 0x91D1); a '2' after a '1' moves 2
// closer.
const char* kFnt =
    "info face=\"Digits\" size=32 bold=0 italic=0 charset=\"\" unicode=1\n"
    "common lineHeight=30 base=24 scaleW=128 scaleH=64 pages=1 packed=0\n"
    "page id=0 file=\"digits.png\"\n"
    "chars count=3\n"
    "char id=49 x=0 y=0 width=10 height=20 xoffset=1 yoffset=2 xadvance=12 page=0 chnl=15\n"
    "char id=50 x=10 y=0 width=14 height=20 xoffset=0 yoffset=2 xadvance=16 page=0 chnl=15\n"
    "char id=37329 x=24 y=0 width=28 height=28 xoffset=0 yoffset=0 xadvance=30 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=49 second=50 amount=-2\n";
}

TEST(BitmapFont, ParsesCommonPageCharsAndKerning) {
    BitmapFont* f = BitmapFont::createWithText(kFnt, "digits.fnt");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getLineHeight(), 30.f);
    ASSERT_EQ(f->getPageFiles().size(), 1u);
    EXPECT_EQ(f->getPageFiles()[0], "digits.png");
    ASSERT_NE(f->glyph('2'), nullptr);
    EXPECT_EQ(f->glyph('2')->rect, Rect(10, 0, 14, 20));
    EXPECT_EQ(f->kerning('1', '2'), -2);
    EXPECT_EQ(f->glyph(0x91D1)->xAdvance, 30.f); // a Chinese glyph by its code point
    // With no page and no glyphs the result is null, not an empty font.
    EXPECT_EQ(BitmapFont::createWithText("info face=x\ncommon lineHeight=3\n", "empty.fnt"), nullptr);
}

TEST(BitmapFont, KerningPairsNamingNegativeGlyphsAreSkipped) {
    // Neither -5 nor -1e30 is a possible code point, and converting -1e30 to an integer type would
    // be undefined, so such pairs are left out whole.
    const std::string text = std::string(kFnt) + "kerning first=-5 second=50 amount=7\n" +
                             "kerning first=49 second=-1e30 amount=9\n";
    BitmapFont* f = BitmapFont::createWithText(text, "digits.fnt");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->kerning('1', '2'), -2);
    // Shows that -5 was not clamped to glyph 0.
    EXPECT_EQ(f->kerning(0, '2'), 0);
}

TEST(BitmapTextLayout, LinesAlignAndMissingGlyphsAreSkipped) {
    BitmapFont* f = BitmapFont::createWithText(kFnt, "digits.fnt");
    ASSERT_NE(f, nullptr);
    BitmapTextLayout one = layoutBitmapText(*f, "12", TextHAlignment::Left);
    ASSERT_EQ(one.glyphs.size(), 2u);
    // The pen starts at 0 and the glyph's xoffset of 1 is added.
    EXPECT_EQ(one.glyphs[0].dest.origin.x, 1.f);
    EXPECT_EQ(one.glyphs[1].dest.origin.x, 10.f); // 12 advance - 2 kerning
    EXPECT_EQ(one.size.height, 30.f);
    // y up: a glyph 2 below the line top, 20 high, in a 30-high line starts 8 above the bottom.
    EXPECT_EQ(one.glyphs[0].dest.origin.y, 8.f);

    BitmapTextLayout two = layoutBitmapText(*f, "1\n122", TextHAlignment::Center);
    ASSERT_EQ(two.glyphs.size(), 4u);
    EXPECT_EQ(two.size.height, 60.f);
    EXPECT_GT(two.glyphs[0].dest.origin.y, two.glyphs[1].dest.origin.y); // first line on top
    float widest = two.size.width;
    float firstLineWidth = 12.f; // the "1" advances 12
    // Centring shifts the line by half the spare width before the xoffset is added.
    EXPECT_NEAR(two.glyphs[0].dest.origin.x, (widest - firstLineWidth) / 2 + 1.f, 1e-4f);

    // The font has no 'x', so it is listed as missing and takes no width: the line stays 12 wide
    // and '1' lands at 100 - 12 + 1 = 89.
    BitmapTextLayout right = layoutBitmapText(*f, "1x", TextHAlignment::Right, 100.f);
    ASSERT_EQ(right.glyphs.size(), 1u);
    ASSERT_EQ(right.missing.size(), 1u);
    EXPECT_EQ(right.missing[0], static_cast<uint32_t>('x'));
    EXPECT_NEAR(right.glyphs[0].dest.origin.x, 100.f - 12.f + 1.f, 1e-4f);
}
