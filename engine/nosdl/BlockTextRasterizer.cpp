// Text for builds without a font library: every glyph is a block of fixed advance (half the size for
// narrow characters, the full size for wide ones), so labels keep a plausible size and wrap as text.
#include "engine/render/TextRasterizer.h"

#include "engine/render/Utf8.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
struct Metrics {
    float scale = 1.f;
    int px = 1;      // font size in pixels
    int outline = 0; // pixels
};

// Converts point sizes to whole pixels, which all the layout below uses. A scale of zero or less
// counts as 1, and the font size is at least one pixel. Size 12 at 2 pixels per point gives px =
// 24.
Metrics metricsFor(const TextStyle& style) {
    Metrics m;
    m.scale = style.pixelsPerPoint > 0.f ? style.pixelsPerPoint : 1.f;
    m.px = std::max(1, static_cast<int>(std::lround(style.fontSize * m.scale)));
    m.outline = std::max(0, static_cast<int>(std::lround(style.outlineWidth * m.scale)));
    return m;
}

bool isWide(char32_t cp) { return cp >= 0x2E80; }

// At px = 24 a narrow character takes 12 pixels and a wide one 24; the minimum of 1 keeps a
// one-pixel font from having zero advance.
int advance(char32_t cp, const Metrics& m) { return isWide(cp) ? m.px : std::max(1, m.px / 2); }

int lineHeight(const Metrics& m) { return std::max(1, static_cast<int>(std::lround(m.px * 1.2f))); }

int measure(const std::u32string& line, const Metrics& m) {
    int w = 0;
    for (char32_t cp : line)
        w += advance(cp, m);
    return w;
}

std::u32string rtrim(std::u32string s) {
    while (!s.empty() && s.back() == U' ')
        s.pop_back();
    return s;
}

// Breaks after the last space that fits, between any two wide characters, else inside the word.
std::vector<std::u32string> wrap(const std::u32string& para, const Metrics& m, int maxPx) {
    std::vector<std::u32string> lines;
    std::u32string line;
    int width = 0;
    for (char32_t cp : para) {
        int a = advance(cp, m);
        // A space never starts a new line; it may hang over the limit and is trimmed later. The
        // check for an empty line lets a glyph wider than maxPx still be placed. A maxPx of 0
        // turns wrapping off.
        if (maxPx > 0 && width + a > maxPx && !line.empty() && cp != U' ') {
            size_t cut = line.find_last_of(U' ');
            if (!isWide(cp) && cut != std::u32string::npos && !isWide(line.back())) {
                // Moves the unfinished word to the next line. With 12-pixel characters and maxPx
                // 60, "ab cdef" overflows at "e": "ab" is emitted, "cd" is carried over, and the
                // width is measured again as 24.
                std::u32string rest = line.substr(cut + 1);
                lines.push_back(rtrim(line.substr(0, cut)));
                line = rest;
            } else {
                lines.push_back(rtrim(line));
                line.clear();
            }
            width = measure(line, m);
        }
        line.push_back(cp);
        width += a;
    }
    // Runs even for an empty paragraph, so blank lines in the text keep their height.
    lines.push_back(rtrim(line));
    return lines;
}

std::vector<std::u32string> layout(const std::string& utf8, const Metrics& m, int maxPx) {
    std::vector<std::u32string> lines;
    std::u32string text = decodeUtf8(utf8), para;
    // Goes one step past the end so that the last paragraph is closed like one ending in a
    // newline. Empty text therefore gives one empty line.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == U'\n') {
            for (auto& l : wrap(para, m, maxPx))
                lines.push_back(std::move(l));
            para.clear();
        } else {
            para.push_back(text[i]);
        }
    }
    return lines;
}
} // namespace

std::vector<std::string> TextRasterizer::layoutLines(const std::string& utf8, const TextStyle& style,
                                                     float maxWidth) {
    Metrics m = metricsFor(style);
    std::vector<std::string> out;
    int maxPx = maxWidth > 0.f ? static_cast<int>(std::floor(maxWidth * m.scale)) : 0;
    for (auto& l : layout(utf8, m, maxPx))
        out.push_back(encodeUtf8(l));
    return out;
}

float TextRasterizer::measureLine(const std::string& utf8, const TextStyle& style) {
    Metrics m = metricsFor(style);
    // Measured in pixels, then divided by the scale to return points.
    return measure(decodeUtf8(utf8), m) / m.scale;
}

bool TextRasterizer::rasterizeText(const std::string& utf8, const TextStyle& style, RasterizedText& out) {
    Metrics m = metricsFor(style);
    int pad = m.outline;
    int fixedW =
        style.dimensions.width > 0.f ? static_cast<int>(std::lround(style.dimensions.width * m.scale)) : 0;
    int fixedH =
        style.dimensions.height > 0.f ? static_cast<int>(std::lround(style.dimensions.height * m.scale)) : 0;
    // The outline takes room on both sides of a fixed width. The limit is kept at 1 or more
    // because 0 would mean no wrapping.
    std::vector<std::u32string> lines = layout(utf8, m, fixedW > 0 ? std::max(1, fixedW - 2 * pad) : 0);
    int widest = 0;
    for (auto& l : lines)
        widest = std::max(widest, measure(l, m));
    int lineH = lineHeight(m);
    int textH = lineH * static_cast<int>(lines.size());
    // A fixed dimension wins over the measured text; the minimum of 1 keeps the bitmap from being
    // empty.
    int cw = std::max(1, fixedW > 0 ? fixedW : widest + 2 * pad);
    int ch = std::max(1, fixedH > 0 ? fixedH : textH + 2 * pad);
    out.width = cw;
    out.height = ch;
    out.rgba.assign(static_cast<size_t>(cw) * ch * 4, 0);
    out.lines.clear();

    // Text taller than a fixed box can make `top` negative when centred or bottom-aligned; the
    // drawing loops clip it.
    int top = pad;
    if (fixedH > 0 && style.vAlign == TextVAlignment::Center)
        top = (ch - textH) / 2;
    else if (fixedH > 0 && style.vAlign == TextVAlignment::Bottom)
        top = ch - textH - pad;
    const Color4B& c = style.fillColor;
    for (size_t i = 0; i < lines.size(); ++i) {
        out.lines.push_back(encodeUtf8(lines[i]));
        int w = measure(lines[i], m);
        int x = style.hAlign == TextHAlignment::Center  ? (cw - w) / 2
                : style.hAlign == TextHAlignment::Right ? cw - pad - w
                                                        : pad;
        // The block covers five sixths of the font size, starting a sixth of a line down: px 24
        // and lineH 29 fill rows 4 to 23 of the line.
        int y0 = top + static_cast<int>(i) * lineH + lineH / 6, y1 = y0 + m.px * 5 / 6;
        for (char32_t cp : lines[i]) {
            int a = advance(cp, m);
            // Spaces only advance x. Other glyphs leave one pixel free on each side, so a 12-pixel
            // advance fills 10 columns and neighbours stay apart. The bounds are clamped to the
            // bitmap, so overflowing text is cut instead of written outside the buffer.
            if (cp != U' ')
                for (int y = std::max(0, y0); y < std::min(ch, y1); ++y)
                    for (int px = std::max(0, x + 1); px < std::min(cw, x + a - 1); ++px) {
                        uint8_t* p = &out.rgba[(static_cast<size_t>(y) * cw + px) * 4];
                        p[0] = c.r;
                        p[1] = c.g;
                        p[2] = c.b;
                        p[3] = c.a;
                    }
            x += a;
        }
    }
    return true;
}

// Nothing to close: the blocks are computed from the style alone and no font is opened.
void TextRasterizer::closeFonts() {}

} // namespace eng
