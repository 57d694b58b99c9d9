/*
 * Lays text out in two passes. The first walks the code points with a pen, measuring y downwards
 * and noting where each line's glyphs begin and end. The second, once the widest line and the
 * total height are known, shifts each line for its alignment and flips y to point up.
 */
#include "engine/nodes/BitmapTextLayout.h"

#include "engine/render/BitmapFont.h"
#include "engine/render/Utf8.h"

#include <algorithm>

namespace eng {

BitmapTextLayout layoutBitmapText(const BitmapFont& font, const std::string& utf8, TextHAlignment align,
                                  float width) {
    BitmapTextLayout out;
    layoutBitmapText(font, utf8, align, width, out);
    return out;
}

namespace {
struct Line {
    // Half open: an empty line has first equal to last, so it moves no glyph but still adds its
    // height.
    size_t first, last; // glyph index range
    float width;
};
} // namespace

void layoutBitmapText(const BitmapFont& font, const std::string& utf8, TextHAlignment align, float width,
                      BitmapTextLayout& out) {
    out.glyphs.clear();
    out.missing.clear();
    out.size = Size();
    // Scratch kept between calls (main thread): labels are laid out as a round makes them.
    static auto* lines = new std::vector<Line>();
    lines->clear();
    float lineHeight = font.getLineHeight();
    float penX = 0.f;
    int lineNo = 0;
    size_t lineStart = 0;
    uint32_t prev = 0;
    float lineWidth = 0.f;
    for (size_t at = 0; at < utf8.size();) {
        const char32_t cp = nextCodePoint(utf8, at);
        if (cp == U'\n') {
            lines->push_back({lineStart, out.glyphs.size(), lineWidth});
            lineStart = out.glyphs.size();
            ++lineNo;
            penX = 0.f;
            lineWidth = 0.f;
            prev = 0;
            continue;
        }
        const BitmapGlyph* g = font.glyph(cp);
        // A missing character moves neither the pen nor prev, so the glyphs on either side of it
        // are kerned as neighbours. Each one is listed once, however often it occurs.
        if (!g) {
            if (std::find(out.missing.begin(), out.missing.end(), cp) == out.missing.end())
                out.missing.push_back(cp);
            continue;
        }
        if (prev)
            penX += font.kerning(prev, cp);
        PlacedGlyph pg;
        // y measured down from the line's top, flipped later once the total height is known.
        pg.dest = Rect(penX + g->xOffset, lineNo * lineHeight + g->yOffset, g->rect.size.width,
                       g->rect.size.height);
        pg.source = g->rect;
        pg.page = g->page;
        out.glyphs.push_back(pg);
        penX += g->xAdvance;
        // The picture may reach past the advance: with the pen at 10, offset 1, width 9 and
        // advance 8, the pen moves to 18 but the right edge is 20, so the line is 20 wide.
        lineWidth = std::max(penX, pg.dest.getMaxX());
        prev = cp;
    }
    // The last line has no newline to close it. Empty text therefore still gives one line of
    // height.
    lines->push_back({lineStart, out.glyphs.size(), lineWidth});

    float widest = 0.f;
    for (const Line& l : *lines)
        widest = std::max(widest, l.width);
    float boxWidth = width > 0.f ? width : widest;
    out.size = Size(boxWidth, lineHeight * static_cast<float>(lines->size()));
    for (const Line& l : *lines) {
        // Lines are not wrapped, so the shift can be negative: a line of 120 centred in a width of
        // 100 starts at -10.
        float shift = 0.f;
        if (align == TextHAlignment::Center)
            shift = (boxWidth - l.width) * 0.5f;
        else if (align == TextHAlignment::Right)
            shift = boxWidth - l.width;
        for (size_t i = l.first; i < l.last; ++i) {
            Rect& d = out.glyphs[i].dest;
            d.origin.x += shift;
            // In a box 40 high, a glyph 10 high whose top is 25 down gets its bottom edge at 40 -
            // 25 - 10 = 5.
            d.origin.y = out.size.height - d.origin.y - d.size.height;
        }
    }
}

} // namespace eng
