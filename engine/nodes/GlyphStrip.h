#pragma once
// The digits (and the few marks numbers use) of one text style rasterised once, side by side in one
// texture: a label showing a number that changes on every shot draws its characters from here
// instead of turning the whole text into pixels again.
#include "engine/base/Types.h"
#include "engine/render/TextRasterizer.h"

#include <array>
#include <string>

namespace eng {

class Texture2D;

class GlyphStrip {
public:
    struct Glyph {
        Rect source;   ///< in the texture, pixels, y down
        int width = 0; ///< advance in pixels (the picture is exactly this wide)
        bool present = false;
    };

    /// Whether `text` can be drawn from a strip: one non-empty line of strip characters, in a style
    /// without outline or fixed dimensions (those need the whole text laid out at once).
    static bool canShow(const std::string& text, const TextStyle& style);
    /// The strip for `style` (its pixelsPerPoint included), made on first use; null if no font opens.
    static const GlyphStrip* forStyle(const TextStyle& style);
    /// Width in pixels of `text` drawn from this strip.
    int widthOf(const std::string& text) const;
    const Glyph& glyph(char c) const { return m_glyphs[static_cast<unsigned char>(c) & 0x7f]; }
    Texture2D* texture() const { return m_texture; }
    int height() const { return m_height; }
    /// Releases every strip (shutdown, tests).
    static void clear();

private:
    Texture2D* m_texture = nullptr; // retained
    int m_height = 0;
    std::array<Glyph, 128> m_glyphs{};
    friend struct GlyphStripBuilder;
};

} // namespace eng
