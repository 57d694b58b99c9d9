#pragma once
// Places the glyphs of a bitmap-font string: lines at "\n", each line aligned within the widest one
// (or within `width` when given), the first line at the top. Characters the font lacks are skipped.
#include "engine/base/BlockPool.h"
#include "engine/base/Types.h"
#include "engine/render/TextRasterizer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class BitmapFont;

struct PlacedGlyph {
    Rect dest;   ///< in the label, points, y up
    Rect source; ///< in the page texture, pixels
    int page = 0;
};

struct BitmapTextLayout {
    /// In recycled memory: a catch's labels are laid out once and dropped with the label.
    std::vector<PlacedGlyph, blockpool::Allocator<PlacedGlyph>> glyphs;
    Size size;
    std::vector<uint32_t> missing; ///< code points the font has no glyph for
};

BitmapTextLayout layoutBitmapText(const BitmapFont& font, const std::string& utf8, TextHAlignment align,
                                  float width = 0.f);
/// The same into `out`, which keeps its room (a label laid out again allocates nothing).
void layoutBitmapText(const BitmapFont& font, const std::string& utf8, TextHAlignment align, float width,
                      BitmapTextLayout& out);

} // namespace eng
