#include "engine/render/TextRasterizer.h"

#include <atomic>

// Shared by every text backend (the window's fonts, the phone's block glyphs, the page's canvas), so
// the frame statistics count texts the same way in each build.
namespace eng {

namespace {
std::atomic<long> s_rasterized{0};
}

long TextRasterizer::rasterizedSoFar() { return s_rasterized.load(std::memory_order_relaxed); }

bool TextRasterizer::rasterize(const std::string& utf8, const TextStyle& style, RasterizedText& out) {
    s_rasterized.fetch_add(1, std::memory_order_relaxed);
    return rasterizeText(utf8, style, out);
}

} // namespace eng
