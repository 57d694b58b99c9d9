#pragma once
// Text on screen, in a TrueType font (the system font by default, with Chinese fallback) or in a
// bitmap font (.fnt). TrueType text is rendered into a texture once per change of text or style and
// at the output's resolution; bitmap text draws one quad per glyph from the font's page.
#include "engine/nodes/BitmapTextLayout.h"
#include "engine/nodes/GlyphStrip.h"
#include "engine/nodes/QuadGeometry.h"
#include "engine/render/TextRasterizer.h"
#include "engine/scene/Node.h"

#include <string>

namespace eng {

class BitmapFont;
class Texture2D;

class Label : public Node {
public:
    /// `fontName` "" (or any name that is not a font file) is the default sans font; dimensions with
    /// width 0 do not wrap, height 0 grows with the text.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlign = TextHAlignment::Left,
                                       TextVAlignment vAlign = TextVAlignment::Top);
    /// A missing .fnt logs one line and gives a label that draws nothing.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlign = TextHAlignment::Left, float maxLineWidth = 0.f);
    /// Labels not yet drawn are rasterised at the pixel scale the last drawn label met; the end of
    /// the engine forgets it, so the next renderer's first labels do not start from an old one.
    static void forgetRasterScale();
    ~Label() override;

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }

    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return m_style.fillColor; }
    /// An outline around each glyph; width in points (0 turns it off).
    void enableOutline(const Color4B& color, int width);
    void setDimensions(float width, float height);
    void setHorizontalAlignment(TextHAlignment align);
    void setAlignment(TextHAlignment h) { setHorizontalAlignment(h); }
    void setAlignment(TextHAlignment h, TextVAlignment v);

    /// For a number that changes often (coins, a countdown): while the text is only digits and the
    /// marks numbers use, it is drawn from a strip of those characters made once per style, so a
    /// change rasterises nothing. Other texts (and outlined or fixed-size labels) render as usual.
    void setNumberGlyphs(bool on);

    /// How many times the text was rendered into a texture (tests check it stays put).
    int getRenderCount() const { return m_renderCount; }

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

    bool init() override;
    Label() = default;

private:
    void refresh();
    void rasterize(float pixelsPerPoint);
    void sizeToTexture();
    bool showsStrip() const { return m_numberGlyphs && GlyphStrip::canShow(m_text, m_style); }
    /// Sizes the label from the strip at `pixelsPerPoint`; false if no strip can be made.
    bool sizeFromStrip(float pixelsPerPoint);
    void drawFromStrip(Renderer& renderer, const AffineTransform& world, const GlyphStrip& strip,
                       const Color4B& color);

    std::string m_text;
    TextStyle m_style;
    bool m_isBitmap = false;
    BitmapFont* m_bitmapFont = nullptr; // retained
    float m_bitmapWidth = 0.f;
    BitmapTextLayout m_bitmapLayout;
    Texture2D* m_texture = nullptr; // retained; TrueType text
    float m_rasterScale = 0.f;
    std::vector<std::string> m_lines;
    int m_renderCount = 0;
    bool m_numberGlyphs = false;
    // While a label is being built (not yet in a running scene, never drawn) its pictures are shared
    // with other labels of the same text and style, so a dialog built again finds them; once it is
    // shown, its changes go into its own texture.
    bool sharesPictures() const { return !m_drawn && !isRunning(); }
    bool m_drawn = false;
    TriangleList m_triangles;
};

} // namespace eng
