#pragma once
// Pictures of label texts kept across labels: a dialog opened again (or a second label with the same
// text and style) shows the picture made the first time instead of rasterising it again. Only a
// label's first picture comes from here; a label whose text then changes draws into its own texture.
#include "engine/render/TextRasterizer.h"

#include <string>
#include <vector>

namespace eng {

class Texture2D;

class SharedTextPictures {
public:
    struct Picture {
        Texture2D* texture = nullptr; ///< owned by the cache; retain to keep
        const std::vector<std::string>* lines = nullptr;
    };

    /// The picture kept for this text and style (pixelsPerPoint included), or a null texture.
    static Picture find(const std::string& text, const TextStyle& style);
    /// Keeps `texture` (retained) for this text and style; drops the least recently used pictures
    /// no label shows once the kept pixels pass the budget.
    static void keep(const std::string& text, const TextStyle& style, Texture2D* texture,
                     const std::vector<std::string>& lines);
    /// Releases every kept picture (shutdown, tests).
    static void clear();
    static size_t keptBytes();
};

} // namespace eng
