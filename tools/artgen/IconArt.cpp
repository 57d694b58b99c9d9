/*
 * Draws the program icon separately at four sizes and saves each as a PNG in its own theme folder.
 * The fish and net are looked up in the shared Art by frame name, so they must have been added
 * before writeIcons runs. All measures in the drawing are fractions of the icon size.
 */
#include "Families.h"

#include <cstdio>
#include <filesystem>

namespace artgen {

namespace {

// The golden arowana in a gold net on the open sea: the catch the game is about, readable even at
// menu size. Drawn afresh at each size so small icons keep crisp edges instead of a shrunk picture.
Surface icon(int size, const Surface& fish, const Surface& net) {
    Surface s = makeSurface(size, size);
    Pen cr(s);
    // At 48 px the margin is 1.92 and the corner radius 9.6.
    const double S = size, m = S * 0.04, r = S * 0.2;
    roundRect(cr, m, m, S - 2 * m, S - 2 * m, r);
    linearV3(cr, m, S - m, Rgb::hex(0x38b6e0), Rgb::hex(0x1b7fb0), Rgb::hex(0x0b3a66));
    // The fill keeps the path so that the same rounded shape can become the clip for everything
    // drawn inside.
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    // Light falling from the surface.
    for (int i = 0; i < 4; ++i) {
        double x = S * (0.12 + i * 0.24);
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + S * 0.1, 0);
        cairo_line_to(cr, x + S * 0.02, S);
        cairo_line_to(cr, x - S * 0.14, S);
        cairo_close_path(cr);
        linearV(cr, 0, S, Rgb(1, 1, 1, 0.16), Rgb(1, 1, 1, 0));
        cairo_fill(cr);
    }
    for (int i = 0; i < 3; ++i) {
        double x = S * (0.2 + i * 0.06), y = S * (0.78 - i * 0.15), br = S * (0.035 + i * 0.012);
        cairo_arc(cr, x, y, br, 0, 2 * M_PI);
        radial(cr, x - br * 0.3, y - br * 0.3, 0, br, Rgb(1, 1, 1, 0.7), Rgb(1, 1, 1, 0.1));
        cairo_fill(cr);
    }
    auto paste = [&](const Surface& img, double cx, double cy, double fit, double degrees, double alpha) {
        const double w = surfaceWidth(img), h = surfaceHeight(img);
        // The longer side is scaled to fit: a 200 x 100 image with fit 184 gets k = 0.92 and is
        // drawn 184 x 92.
        const double k = fit / std::max(w, h);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, degrees * M_PI / 180);
        cairo_scale(cr, k, k);
        cairo_set_source_surface(cr, img.get(), -w / 2, -h / 2);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    };
    if (net)
        paste(net, S * 0.58, S * 0.42, S * 0.72, 0, 0.9);
    // Drawn after the net so that it lies on top. The nose-up frame turns 45 degrees clockwise to
    // point to the upper right, so a length of 1.05 S spans only about 0.74 S on each axis.
    if (fish)
        paste(fish, S * 0.5, S * 0.52, S * 1.05, 45, 1);
    // Dropping the clip first lets the outer half of the border stroke show. Clipping also
    // consumed the path, so it is built again.
    cairo_restore(cr);
    roundRect(cr, m, m, S - 2 * m, S - 2 * m, r);
    setColor(cr, Rgb::hex(0xd8f4ff, 0.85));
    cairo_set_line_width(cr, std::max(1.0, S * 0.02));
    cairo_stroke(cr);
    return s;
}

} // namespace

bool writeIcons(Art& art, const std::string& dir) {
    const Surface fish = art.find("fish_1018_01.png");
    const Surface net = art.find("net_07_01.png");
    if (!fish || !net) {
        std::fprintf(stderr, "artgen: the icon's fish or net was not drawn\n");
        return false;
    }
    bool ok = true;
    for (int size : {48, 64, 128, 256}) {
        char sub[64];
        std::snprintf(sub, sizeof sub, "/%dx%d/apps", size, size);
        const std::string folder = dir + sub;
        std::error_code ec;
        // With an error code this reports failure instead of throwing, and a folder that already
        // exists is no error.
        std::filesystem::create_directories(folder, ec);
        if (ec || !savePng(icon(size, fish, net), folder + "/reefshot.png")) {
            std::fprintf(stderr, "artgen: cannot write the %d px icon in %s\n", size, folder.c_str());
            // One failed size does not stop the others; it only turns the final result false.
            ok = false;
        }
    }
    return ok;
}

} // namespace artgen
