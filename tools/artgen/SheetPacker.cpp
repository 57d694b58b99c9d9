/*
 * Packs frames into one texture in three steps: packShelves picks the positions, renderSheet
 * copies the pixels there and sheetPlist describes the same positions as text. The three are tied
 * together by index, so the same frame list, in the same order, must be passed to each of them.
 */
#include "SheetPacker.h"

#include "PlistWriter.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace artgen {

PackedSheet packShelves(const std::vector<Frame>& frames, int padding) {
    PackedSheet out;
    out.places.resize(frames.size());
    // Sizes include padding: 16 frames of 62 x 62 with padding 2 count as 64 x 64, or 65536 in
    // all, which gives a width of 295 and four frames to a shelf.
    long long area = 0;
    int widest = 0;
    for (const Frame& f : frames) {
        int w = surfaceWidth(f.image) + padding, h = surfaceHeight(f.image) + padding;
        area += (long long)w * h;
        widest = std::max(widest, w);
    }
    // Roughly square sheets, capped so that the texture stays within common size limits.
    int width = std::max(widest, std::min(4096, int(std::ceil(std::sqrt(double(area)) * 1.15))));

    // Sorts indices and leaves the frames alone, so places keeps the caller's order. The stable
    // sort leaves frames of equal height in that order too.
    std::vector<size_t> order(frames.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return surfaceHeight(frames[a].image) > surfaceHeight(frames[b].image);
    });
    int x = 0, y = 0, shelf = 0, used = 0;
    for (size_t i : order) {
        int w = surfaceWidth(frames[i].image), h = surfaceHeight(frames[i].image);
        // The test for x > 0 avoids opening a new shelf while the current one is empty. With width
        // 100 and padding 2, a frame 60 wide puts the next at 62; if that one is 50 wide it ends
        // at 112 and moves down.
        if (x > 0 && x + w > width) {
            y += shelf + padding;
            x = 0;
            shelf = 0;
        }
        out.places[i] = {x, y};
        x += w + padding;
        // Leaves out the padding after the last frame, so the sheet is no wider than its contents.
        used = std::max(used, x - padding);
        shelf = std::max(shelf, h);
    }
    // An empty frame list still yields a valid 1 x 1 sheet.
    out.width = std::max(1, used);
    out.height = std::max(1, y + shelf);
    return out;
}

Surface renderSheet(const std::vector<Frame>& frames, const PackedSheet& packed) {
    Surface sheet = makeSurface(packed.width, packed.height);
    Pen cr(sheet);
    // Copies colour and alpha as they are instead of blending them. The rectangle below limits the
    // copy to one frame, so its neighbours are not cleared.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (size_t i = 0; i < frames.size(); ++i) {
        cairo_set_source_surface(cr, frames[i].image.get(), packed.places[i].x, packed.places[i].y);
        cairo_rectangle(cr, packed.places[i].x, packed.places[i].y, surfaceWidth(frames[i].image),
                        surfaceHeight(frames[i].image));
        cairo_fill(cr);
    }
    return sheet;
}

std::string sheetPlist(const std::vector<Frame>& frames, const PackedSheet& packed,
                       const std::string& textureFileName) {
    PlistWriter p;
    p.beginDict();
    p.key("frames");
    p.beginDict();
    for (size_t i = 0; i < frames.size(); ++i) {
        int w = surfaceWidth(frames[i].image), h = surfaceHeight(frames[i].image);
        p.key(frames[i].name);
        p.beginDict();
        // Same top-left position and size as in renderSheet, as {{x,y},{w,h}}.
        p.entry("frame", PlistWriter::rect(packed.places[i].x, packed.places[i].y, w, h));
        // Frames are stored untrimmed, so the trimmed rect is the source rect.
        p.entry("offset", PlistWriter::point(0, 0));
        p.entryBool("rotated", false);
        p.entry("sourceSize", PlistWriter::point(w, h));
        p.endDict();
    }
    p.endDict();
    p.key("metadata");
    p.beginDict();
    p.entryInt("format", 2);
    p.entry("textureFileName", textureFileName);
    p.entry("size", PlistWriter::point(packed.width, packed.height));
    p.endDict();
    p.endDict();
    return p.finish();
}

} // namespace artgen
