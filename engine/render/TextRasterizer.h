#pragma once
// Turns a string into RGBA pixels with a TrueType font: explicit line breaks, wrapping to a width,
// horizontal and vertical alignment, an outline, and a fallback font for glyphs the main one lacks
// (Chinese text in a Latin font). Fonts are opened once per file and pixel size.
#include "engine/base/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

struct TextStyle {
    /// A font file (a resource like "fonts/x.ttf" or an absolute path) or a family name; anything else,
    /// or "", means the default sans font (names with "Bold" take its bold face).
    std::string fontName;
    float fontSize = 20.f; ///< points
    Color4B fillColor{255, 255, 255, 255};
    Color4B outlineColor{0, 0, 0, 255};
    int outlineWidth = 0; ///< points; 0 for none
    Size dimensions;      ///< 0 width: no wrapping; 0 height: as tall as the text
    TextHAlignment hAlign = TextHAlignment::Left;
    TextVAlignment vAlign = TextVAlignment::Top;
    float pixelsPerPoint = 1.f; ///< rasterise this much larger, for crisp text on big windows
};

struct RasterizedText {
    std::vector<uint8_t> rgba; ///< straight alpha, top row first
    int width = 0;
    int height = 0;
    std::vector<std::string> lines; ///< the lines as laid out (after wrapping)
};

class TextRasterizer {
public:
    /// False only when no font at all can be opened (logged once); an empty string gives a 1x1 clear image.
    static bool rasterize(const std::string& utf8, const TextStyle& style, RasterizedText& out);
    /// The lines `utf8` breaks into at `maxWidth` points (0: only at "\n").
    static std::vector<std::string> layoutLines(const std::string& utf8, const TextStyle& style,
                                                float maxWidth);
    /// Width in points of one line.
    static float measureLine(const std::string& utf8, const TextStyle& style);
    /// Texts turned into pixels so far by the whole process (the frame statistics read it).
    static long rasterizedSoFar();
    /// Closes every font (tests, shutdown).
    static void closeFonts();

private:
    /// Each backend's own drawing of a text; rasterize() counts it and hands it on.
    static bool rasterizeText(const std::string& utf8, const TextStyle& style, RasterizedText& out);
};

} // namespace eng
