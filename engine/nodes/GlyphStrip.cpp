/*
 * Builds one texture per text style holding a fixed set of characters in a row, and keeps the
 * results in a table for the life of the process or until cleared. Callers first ask canShow(),
 * then fetch the strip with forStyle(), and use its glyph rectangles and widths to measure and
 * draw. Styles whose strip could not be built stay in the table as null entries.
 */
#include "engine/nodes/GlyphStrip.h"

#include "engine/render/Texture2D.h"

#include <cstring>
#include <memory>
#include <vector>

namespace eng {

namespace {

constexpr char kCharacters[] = "0123456789+-.,:/ ";
// Clear pixels between two pictures, so filtering at a glyph's edge never picks up its neighbour.
constexpr int kGap = 2;

// strchr() also matches the terminating zero, so that character is ruled out first.
bool inStrip(char c) { return c != '\0' && std::strchr(kCharacters, c) != nullptr; }

struct Entry {
    TextStyle style;
    std::unique_ptr<GlyphStrip> strip; // null: no font opened for this style
};

// Never destroyed: labels may still draw while other statics go away at exit.
std::vector<Entry>& strips() {
    static auto* table = new std::vector<Entry>();
    return *table;
}

// Outline and dimensions are not compared because canShow() turns away styles that use them. The
// scale is compared exactly, so each distinct pixelsPerPoint gets its own strip.
bool sameStyle(const TextStyle& a, const TextStyle& b) {
    return a.fontName == b.fontName && a.fontSize == b.fontSize && a.fillColor == b.fillColor &&
           a.pixelsPerPoint == b.pixelsPerPoint;
}

} // namespace

struct GlyphStripBuilder {
    static std::unique_ptr<GlyphStrip> build(const TextStyle& style) {
        std::vector<RasterizedText> pictures;
        int width = 0, height = 0;
        for (const char* c = kCharacters; *c; ++c) {
            RasterizedText out;
            // One character that fails gives up the whole strip; a partial one would leave gaps in
            // numbers.
            if (!TextRasterizer::rasterize(std::string(1, *c), style, out))
                return nullptr;
            // Pictures 10 and 12 pixels wide start at x = 0 and x = 12 and make the strip 26 wide,
            // as the last one is followed by a gap too.
            width += out.width + kGap;
            height = std::max(height, out.height);
            pictures.push_back(std::move(out));
        }
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 0);
        auto strip = std::make_unique<GlyphStrip>();
        int x = 0;
        for (size_t i = 0; i < pictures.size(); ++i) {
            const RasterizedText& p = pictures[i];
            // Rows are copied from the top; below a shorter picture the pixels stay transparent,
            // and its source rectangle still spans the full strip height.
            for (int y = 0; y < p.height; ++y)
                std::memcpy(&rgba[(static_cast<size_t>(y) * width + x) * 4],
                            &p.rgba[static_cast<size_t>(y) * p.width * 4], static_cast<size_t>(p.width) * 4);
            GlyphStrip::Glyph& g = strip->m_glyphs[static_cast<unsigned char>(kCharacters[i])];
            g.source =
                Rect(static_cast<float>(x), 0.f, static_cast<float>(p.width), static_cast<float>(height));
            g.width = p.width;
            g.present = true;
            x += p.width + kGap;
        }
        strip->m_height = height;
        strip->m_texture = Texture2D::createWithPixels(rgba.data(), width, height);
        if (!strip->m_texture)
            return nullptr;
        strip->m_texture->retain();
        strip->m_texture->setContentScale(style.pixelsPerPoint);
        return strip;
    }
};

bool GlyphStrip::canShow(const std::string& text, const TextStyle& style) {
    if (text.empty() || style.outlineWidth > 0 || style.dimensions.width > 0.f ||
        style.dimensions.height > 0.f)
        return false;
    for (char c : text)
        if (!inStrip(c))
            return false;
    return true;
}

const GlyphStrip* GlyphStrip::forStyle(const TextStyle& style) {
    for (const Entry& e : strips())
        if (sameStyle(e.style, style))
            return e.strip.get();
    // A failed build is stored as well, so a missing font is not tried again on every call. The
    // table may grow without moving the strips, since each is held by pointer.
    strips().push_back({style, GlyphStripBuilder::build(style)});
    return strips().back().strip.get();
}

int GlyphStrip::widthOf(const std::string& text) const {
    int w = 0;
    for (char c : text)
        w += glyph(c).width;
    return w;
}

void GlyphStrip::clear() {
    // Deleting a strip does not release its texture, so that is done here first. Pointers obtained
    // from forStyle() are invalid afterwards.
    for (Entry& e : strips())
        if (e.strip && e.strip->m_texture)
            e.strip->m_texture->release();
    strips().clear();
}

} // namespace eng
