/*
 * Renders bitmap fonts: a PNG page with outlined, gradient-filled characters and a text
 * description in BMFont's format. generateFonts picks the style and character set, and writeFont
 * draws each character into its own cell, packs the cells in rows and records where each one
 * landed. The glyphs and at lists run in parallel, so they must keep the same order.
 */
#include "Families.h"

#include <cstdio>
#include <sstream>

namespace artgen {

namespace {

// Encodes one code point in one, two or three bytes, which covers values up to 0xFFFF. For
// example, 0x91D1 becomes E9 87 91.
std::string utf8(unsigned cp) {
    std::string s;
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xC0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3F));
    } else {
        s += char(0xE0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
    return s;
}

struct FontStyle {
    const char* name;
    double size;
    Rgb top, bottom, outline;
    double outlineWidth;
};

struct Glyph {
    unsigned cp;
    Surface image;
    int xoffset, xadvance;
};

// Renders each character into its own cell of the line's full height, so yoffset is always 0.
void writeFont(Art& art, const FontStyle& st, const std::vector<unsigned>& chars) {
    const int pad = int(std::ceil(st.outlineWidth)) + 2;
    // At size 40 with outline 3.5 the pad is 4 + 2 = 6, the line height 50 + 12 = 62 and the
    // baseline 46.
    const int lineHeight = int(std::ceil(st.size * 1.25)) + pad * 2;
    const double baseline = pad + st.size * 1.0;
    std::vector<Glyph> glyphs;
    for (unsigned cp : chars) {
        FontId font = cp >= 0x2E80 ? FontId::Cjk : FontId::SansBold;
        std::string text = utf8(cp);
        // Text can only be measured through a context, so a tiny scratch surface serves until the
        // cell's size is known.
        Surface probe = makeSurface(4, 4);
        cairo_text_extents_t e;
        {
            Pen cr(probe);
            setFont(cr, font, st.size);
            cairo_text_extents(cr, text.c_str(), &e);
        }
        // The cell covers both the advance and the ink, whichever reaches further, plus the pad
        // for the outline. left is negative, and as xoffset it moves the cell back so that the pen
        // position matches the character's origin.
        int left = int(std::floor(std::min(0.0, e.x_bearing))) - pad;
        int right = int(std::ceil(std::max(e.x_advance, e.x_bearing + e.width))) + pad;
        Surface cell = makeSurface(std::max(1, right - left), lineHeight);
        {
            Pen cr(cell);
            setFont(cr, font, st.size);
            cairo_move_to(cr, -left, baseline);
            cairo_text_path(cr, text.c_str());
            if (st.outlineWidth > 0) {
                setColor(cr, st.outline);
                // Twice the width, since the fill then hides the inner half of the stroke.
                cairo_set_line_width(cr, st.outlineWidth * 2);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                cairo_stroke_preserve(cr);
            }
            linearV(cr, baseline - st.size * 0.8, baseline, st.top, st.bottom);
            cairo_fill(cr);
        }
        glyphs.push_back({cp, cell, left, int(std::lround(e.x_advance)) + 1});
    }

    // Shelf layout on one page.
    const int pageW = 512;
    int x = 0, y = 0;
    std::vector<std::pair<int, int>> at;
    for (const Glyph& g : glyphs) {
        int w = surfaceWidth(g.image);
        // Starts a new row when the cell would cross the page edge. The 2-pixel gaps stop
        // neighbours from bleeding into each other when the page is sampled smoothly.
        if (x + w > pageW) {
            x = 0;
            y += lineHeight + 2;
        }
        at.push_back({x, y});
        x += w + 2;
    }
    int pageH = y + lineHeight;
    Surface page = makeSurface(pageW, pageH);
    {
        Pen cr(page);
        for (size_t i = 0; i < glyphs.size(); ++i) {
            cairo_set_source_surface(cr, glyphs[i].image.get(), at[i].first, at[i].second);
            cairo_paint(cr);
        }
    }
    std::string stem = std::string("fonts/") + st.name;
    art.addFile(stem + ".png", page);

    std::ostringstream fnt;
    fnt << "info face=\"" << st.name << "\" size=" << int(st.size)
        << " bold=1 italic=0 charset=\"\" unicode=1"
        << " stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=2,2\n";
    fnt << "common lineHeight=" << lineHeight << " base=" << int(baseline) << " scaleW=" << pageW
        << " scaleH=" << pageH << " pages=1 packed=0\n";
    // The page is named without its folder because both files are written side by side.
    fnt << "page id=0 file=\"" << st.name << ".png\"\n";
    fnt << "chars count=" << glyphs.size() << "\n";
    for (size_t i = 0; i < glyphs.size(); ++i) {
        fnt << "char id=" << glyphs[i].cp << " x=" << at[i].first << " y=" << at[i].second
            << " width=" << surfaceWidth(glyphs[i].image) << " height=" << lineHeight
            << " xoffset=" << glyphs[i].xoffset << " yoffset=0 xadvance=" << glyphs[i].xadvance
            << " page=0 chnl=15\n";
    }
    fnt << "kernings count=0\n";
    art.addText(stem + ".fnt", fnt.str());
}

} // namespace

void generateFonts(Art& art) {
    std::vector<unsigned> ascii;
    // Codes 32 to 126, the 95 printable ASCII characters including the space.
    for (unsigned c = 32; c < 127; ++c)
        ascii.push_back(c);
    writeFont(art, {"efc_among_number", 40, Rgb::hex(0xfffbd0), Rgb::hex(0xffa000), Rgb::hex(0x5a1a00), 3.5},
              ascii);
    // The task board prints counts, "coins" and "tickets" in Chinese.
    std::vector<unsigned> task = ascii;
    for (unsigned c : {0x91D1u, 0x5E01u, 0x5956u, 0x5238u})
        task.push_back(c);
    writeFont(art, {"renwu", 24, Rgb::hex(0xffffff), Rgb::hex(0xffe680), Rgb::hex(0x0a2a5a), 2.5}, task);
}

} // namespace artgen
