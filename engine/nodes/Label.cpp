/*
 * Shows text by one of three routes: glyph quads from a bitmap font, characters from a shared
 * number strip, or one texture of the whole text. Setters compare, store and call refresh(), which
 * lays out or rasterises at once so the content size is right before the first draw. draw() then
 * checks the scale on screen and redoes the pixels when it differs from m_rasterScale. That field
 * ties the steps together: it records the scale the current size and picture were made at.
 */
#include "engine/nodes/Label.h"

#include "engine/base/Log.h"
#include "engine/nodes/SharedTextPictures.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Utf8.h"

#include <cmath>
#include <set>

namespace eng {

namespace {
// Scale for labels that have not been rasterised yet; draw() updates it from the renderer, so
// later labels usually start at the right resolution and need no second pass.
float s_defaultScale = 1.f;
}

void Label::forgetRasterScale() { s_defaultScale = 1.f; }

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    Label* l = createAutoreleased<Label>();
    l->m_text = text;
    l->m_style.fontName = fontName;
    l->m_style.fontSize = fontSize > 0.f ? fontSize : 12.f;
    l->m_style.dimensions = dimensions;
    l->m_style.hAlign = hAlign;
    l->m_style.vAlign = vAlign;
    l->refresh();
    return l;
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlign,
                               float maxLineWidth) {
    Label* l = createAutoreleased<Label>();
    l->m_isBitmap = true;
    // If the font does not load, the label stays empty: refresh() and draw() both return early on
    // a null font.
    l->m_bitmapFont = BitmapFont::getOrLoad(fntFile);
    if (l->m_bitmapFont)
        l->m_bitmapFont->retain();
    l->m_text = text;
    l->m_style.hAlign = hAlign;
    l->m_bitmapWidth = maxLineWidth;
    l->refresh();
    return l;
}

Label::~Label() {
    if (m_bitmapFont)
        m_bitmapFont->release();
    if (m_texture)
        m_texture->release();
}

bool Label::init() {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

void Label::setString(const std::string& text) {
    if (text == m_text)
        return;
    m_text = text;
    refresh();
}

void Label::setNumberGlyphs(bool on) {
    if (on == m_numberGlyphs || m_isBitmap)
        return;
    m_numberGlyphs = on;
    refresh();
}

void Label::setTextColor(const Color4B& color) {
    if (color == m_style.fillColor)
        return;
    m_style.fillColor = color;
    refresh();
}

void Label::enableOutline(const Color4B& color, int width) {
    // Clamped before the comparison, so a negative width on a label without outline counts as no
    // change when the colour is the same.
    width = std::max(0, width);
    if (color == m_style.outlineColor && width == m_style.outlineWidth)
        return;
    m_style.outlineColor = color;
    m_style.outlineWidth = width;
    refresh();
}

void Label::setDimensions(float width, float height) {
    Size d(std::max(0.f, width), std::max(0.f, height));
    if (d == m_style.dimensions)
        return;
    m_style.dimensions = d;
    // Bitmap layout takes its width from m_bitmapWidth, where 0 means the widest line; the height
    // plays no part in it.
    if (m_isBitmap)
        m_bitmapWidth = d.width;
    refresh();
}

void Label::setHorizontalAlignment(TextHAlignment align) {
    if (align == m_style.hAlign)
        return;
    m_style.hAlign = align;
    refresh();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == m_style.hAlign && v == m_style.vAlign)
        return;
    m_style.hAlign = h;
    m_style.vAlign = v;
    refresh();
}

void Label::refresh() {
    m_triangles.clear();
    if (m_isBitmap) {
        if (!m_bitmapFont)
            return;
        layoutBitmapText(*m_bitmapFont, m_text, m_style.hAlign, m_bitmapWidth, m_bitmapLayout);
        // Shared by all labels, so each font and character pair is logged once per run and not at
        // every text change.
        static std::set<std::pair<const BitmapFont*, uint32_t>> reported;
        for (uint32_t cp : m_bitmapLayout.missing) {
            if (!reported.insert({m_bitmapFont, cp}).second)
                continue;
            std::u32string one(1, static_cast<char32_t>(cp));
            logWarning("render", "Label: bitmap font has no glyph for \"%s\" (U+%04X)",
                       encodeUtf8(one).c_str(), cp);
        }
        setContentSize(m_bitmapLayout.size);
        return;
    }
    // A label that already has pixels keeps its scale when the text changes, so the next draw need
    // not redo them.
    float scale = m_rasterScale > 0.f ? m_rasterScale : s_defaultScale;
    if (showsStrip() && sizeFromStrip(scale))
        return;
    rasterize(scale);
}

// Sizes the label from the strip without making a texture: 60 by 40 pixels at scale 2 become 30 by
// 20 points. Returns false, changing nothing, when the style has no strip, and the caller then
// rasterises the text.
bool Label::sizeFromStrip(float pixelsPerPoint) {
    TextStyle style = m_style;
    style.pixelsPerPoint = pixelsPerPoint;
    const GlyphStrip* strip = GlyphStrip::forStyle(style);
    if (!strip)
        return false;
    m_rasterScale = pixelsPerPoint;
    setContentSize(Size(static_cast<float>(strip->widthOf(m_text)) / pixelsPerPoint,
                        static_cast<float>(strip->height()) / pixelsPerPoint));
    return true;
}

void Label::rasterize(float pixelsPerPoint) {
    TextStyle style = m_style;
    style.pixelsPerPoint = pixelsPerPoint;
    if (sharesPictures()) {
        SharedTextPictures::Picture shared = SharedTextPictures::find(m_text, style);
        if (shared.texture) {
            // The shared texture may be the one this label already holds, so it is retained before
            // the old one is released; the other order could destroy it.
            shared.texture->retain();
            if (m_texture)
                m_texture->release();
            m_texture = shared.texture;
            m_rasterScale = pixelsPerPoint;
            m_lines = *shared.lines;
            sizeToTexture();
            return;
        }
    }
    RasterizedText out;
    // Counts attempts, failed ones included; pictures found in the shared store do not count.
    ++m_renderCount;
    if (!TextRasterizer::rasterize(m_text, style, out)) {
        // The old texture and scale are kept on failure, but draw() skips a label of zero size, so
        // the stale picture does not show.
        setContentSize(Size::ZERO);
        return;
    }
    m_rasterScale = pixelsPerPoint;
    m_lines = out.lines;
    // Pixels are rewritten in place only while this label is the sole owner. With a higher count
    // someone else holds the texture too, and would see its picture change, so a new one is made.
    if (m_texture && m_texture->getReferenceCount() == 1) {
        m_texture->updatePixels(out.rgba.data(), out.width, out.height);
    } else {
        if (m_texture)
            m_texture->release();
        m_texture = Texture2D::createWithPixels(out.rgba.data(), out.width, out.height);
        if (m_texture)
            m_texture->retain();
    }
    if (!m_texture)
        return;
    m_texture->setContentScale(pixelsPerPoint);
    if (sharesPictures())
        SharedTextPictures::keep(m_text, style, m_texture, m_lines);
    sizeToTexture();
}

void Label::sizeToTexture() {
    Size size = m_texture->getContentSize();
    // Fixed dimensions are the label's size exactly, whatever rounding the pixels needed.
    if (m_style.dimensions.width > 0.f)
        size.width = m_style.dimensions.width;
    if (m_style.dimensions.height > 0.f)
        size.height = m_style.dimensions.height;
    setContentSize(size);
}

void Label::draw(Renderer& renderer, const AffineTransform& world) {
    Color4B color = drawColor(getDisplayedColor(), getDisplayedOpacity());
    if (m_isBitmap) {
        if (!m_bitmapFont || m_bitmapLayout.glyphs.empty())
            return;
        // Glyphs of one page go out together; a page is one texture.
        m_triangles.clear();
        int page = m_bitmapLayout.glyphs.front().page;
        for (const PlacedGlyph& g : m_bitmapLayout.glyphs) {
            // A batch can use only one texture, so it is sent out when the page changes: glyphs on
            // pages 0, 0, 1, 0 make three draws, which keeps their order.
            if (g.page != page) {
                m_triangles.draw(renderer, m_bitmapFont->getPageTexture(page), BlendMode::Normal);
                m_triangles.clear();
                page = g.page;
            }
            Texture2D* tex = m_bitmapFont->getPageTexture(g.page);
            if (!tex)
                continue;
            Picture pic = pictureFromTextureRect(tex, g.source);
            m_triangles.addRect(world, g.dest, pic.uv, 0, 0, 1, 1, color);
        }
        // The loop sends a batch only on a page change, so the last one is still waiting here.
        if (m_bitmapFont->getPageTexture(page))
            m_triangles.draw(renderer, m_bitmapFont->getPageTexture(page), BlendMode::Normal);
        return;
    }
    float wanted = renderer.getPixelsPerPoint();
    // The world scale matters too: a label scaled up on screen needs more pixels to stay crisp.
    float worldScale = std::sqrt(std::fabs(world.a * world.d - world.b * world.c));
    // Shrunk labels keep the base resolution, and the factor stops at 4 to bound the texture size.
    if (worldScale > 0.f)
        wanted *= std::max(1.f, std::min(worldScale, 4.f));
    // Rounds to quarter steps: at 2 pixels per point, a zoom of 1.05 gives 2.1 and stays at 2,
    // while 1.1 gives 2.2 and becomes 2.25.
    wanted =
        std::round(wanted * 4.f) / 4.f; // small scale wobble (zoom actions) must not re-render each frame
    const bool fromStrip = showsStrip();
    if (wanted > 0.f && std::fabs(wanted - m_rasterScale) > 0.01f) {
        // Stores the renderer's own scale, without this label's zoom, so one enlarged label does
        // not raise the resolution of new ones.
        s_defaultScale = renderer.getPixelsPerPoint();
        if (!fromStrip || !sizeFromStrip(wanted))
            rasterize(wanted);
    }
    if (fromStrip) {
        // Strips are looked up by scale, so this must use m_rasterScale, which sizeFromStrip() has
        // just set, to get the strip the label was measured with. If there is none, drawing goes
        // on with the texture below.
        TextStyle style = m_style;
        style.pixelsPerPoint = m_rasterScale;
        if (const GlyphStrip* strip = GlyphStrip::forStyle(style)) {
            drawFromStrip(renderer, world, *strip, color);
            m_drawn = true;
            return;
        }
    }
    if (!m_texture)
        return;
    Size cs = getContentSize();
    // Also covers text that failed to rasterise, whose size was set to zero.
    if (cs.width <= 0.f || cs.height <= 0.f)
        return;
    m_triangles.clear();
    PictureUV uv{{Vec2(0, 1), Vec2(1, 1), Vec2(0, 0), Vec2(1, 0)}};
    m_triangles.addRect(world, Rect(0, 0, cs.width, cs.height), uv, 0, 0, 1, 1, color);
    m_triangles.draw(renderer, m_texture, BlendMode::Normal);
    m_drawn = true;
}

void Label::drawFromStrip(Renderer& renderer, const AffineTransform& world, const GlyphStrip& strip,
                          const Color4B& color) {
    m_triangles.clear();
    // Pixels are divided by the same scale as in sizeFromStrip(), so the quads together fill the
    // content size exactly. All characters share one texture and go out in a single draw.
    const float h = static_cast<float>(strip.height()) / m_rasterScale;
    float x = 0.f;
    for (char c : m_text) {
        const GlyphStrip::Glyph& g = strip.glyph(c);
        const float w = static_cast<float>(g.width) / m_rasterScale;
        Picture pic = pictureFromTextureRect(strip.texture(), g.source);
        m_triangles.addRect(world, Rect(x, 0.f, w, h), pic.uv, 0, 0, 1, 1, color);
        x += w;
    }
    m_triangles.draw(renderer, strip.texture(), BlendMode::Normal);
}

} // namespace eng
