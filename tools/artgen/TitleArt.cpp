/*
 * Draws the title screen's globe, cloud ring and logo and the two parts of the loading bar, then
 * files each under its image path. Every picture is built in layers on a surface of its own, so
 * the order of cairo calls within a function decides what covers what. Random shapes come from
 * generators seeded with constants, so adding or reordering draws changes the shapes that follow.
 */
#include "Families.h"
#include "Widgets.h"

namespace artgen {

namespace {

Surface globe() {
    const int size = 300;
    Surface s = makeSurface(size, size);
    Pen cr(s);
    double c = size / 2.0, r = 128;
    // The glow's radius is 149.8, just inside the half size of 150, so the canvas edge doesn't cut
    // it.
    glow(cr, c, c, r * 1.17, Rgb::hex(0x80e8ff, 0.8));
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    // Centring the light up and to the left of the disc makes it read as a lit ball.
    radial(cr, c - 40, c - 45, 10, r * 1.15, Rgb::hex(0x5ad8ff), Rgb::hex(0x063a7a));
    cairo_fill(cr);
    // Islands and reefs seen from orbit.
    cairo_save(cr);
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    // Trims islands that cross the rim to the disc. A clip can only shrink, so the save and
    // restore around it are what lift it again.
    cairo_clip(cr);
    Rng rng(3);
    for (int i = 0; i < 9; ++i) {
        double x = c + rng.range(-r, r), y = c + rng.range(-r, r), rr = rng.range(14, 40);
        // Smooth coastlines: curves through the midpoints of a jittered ring.
        std::vector<V> ring;
        for (int k = 0; k < 10; ++k) {
            double a = k * 2 * M_PI / 10, d = rr * rng.range(0.6, 1.2);
            ring.push_back({x + d * std::cos(a), y + d * std::sin(a)});
        }
        cairo_new_path(cr);
        smoothLoop(cr, ring);
        setColor(cr, Rgb::hex(0xf0dc96));
        cairo_set_line_width(cr, 6);
        // The fill below covers the inner half of this 6-wide line, leaving a beach 3 pixels wide
        // outside the coast.
        cairo_stroke_preserve(cr);
        setColor(cr, Rgb::hex(0x3aa04a));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    // Laid over the finished islands so that they are shaded with the sea: a pale highlight fades
    // out by 0.6 and turns to dark blue at the rim.
    cairo_pattern_t* shade = cairo_pattern_create_radial(c - 50, c - 50, r * 0.2, c, c, r);
    cairo_pattern_add_color_stop_rgba(shade, 0, 1, 1, 1, 0.25);
    cairo_pattern_add_color_stop_rgba(shade, 0.6, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0.05, 0.2, 0.55);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this gives up only the one from its
    // creation.
    cairo_pattern_destroy(shade);
    return s;
}

Surface cloudRing() {
    const int size = 400;
    Surface s = makeSurface(size, size);
    Pen cr(s);
    double c = size / 2.0;
    Rng rng(11);
    // Puffs around an orbit; the game turns the whole ring.
    for (int i = 0; i < 34; ++i) {
        // Puffs sit about 10.6 degrees apart with a little jitter. At distance 156 that is about
        // 29 pixels, less than two radii of even the smallest puff, so neighbours tend to overlap.
        double a = i * 2 * M_PI / 34 + rng.range(-0.05, 0.05);
        double d = rng.range(140, 172), r = rng.range(16, 30);
        double x = c + d * std::cos(a), y = c + d * std::sin(a);
        // Each puff's shadow is drawn just before the puff itself, so it falls on the puffs
        // already there and gives the ring depth.
        cairo_arc(cr, x + 3, y + 4, r, 0, 2 * M_PI);
        setColor(cr, Rgb(0.2, 0.4, 0.6, 0.25));
        cairo_fill(cr);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        radial(cr, x - r * 0.3, y - r * 0.4, 0, r * 1.2, Rgb(1, 1, 1, 0.97), Rgb::hex(0xcfe6f5, 0.9));
        cairo_fill(cr);
    }
    return s;
}

Surface logo() {
    const int w = 600, h = 210;
    Surface s = makeSurface(w, h);
    Pen cr(s);
    double cx = w / 2.0;
    glow(cr, cx, 96, 280, Rgb::hex(0x40d0ff, 0.45));
    // Wave swoosh under the lettering.
    cairo_move_to(cr, 40, 150);
    // The upper edge runs left to right and the lower edge comes back right to left, which makes
    // one closed band.
    cairo_curve_to(cr, 180, 110, 300, 190, 560, 130);
    cairo_line_to(cr, 560, 150);
    cairo_curve_to(cr, 300, 210, 180, 130, 40, 170);
    cairo_close_path(cr);
    linearV(cr, 110, 200, Rgb::hex(0x7af0ff), Rgb::hex(0x0a6ad0));
    cairo_fill_preserve(cr);
    setColor(cr, Rgb::hex(0x04305a));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The same word is drawn three times, one over the other: an offset shadow, a dark version and
    // a light-edged one. The last argument falls from 30 to 22 to 6, so the earlier passes show
    // around the later ones.
    drawLabel(cr, "Reefshot", FontId::SerifBold, 112, cx + 4, 92 + 6, Rgb(0, 0, 0, 0.45), Rgb(0, 0, 0, 0.45),
              Rgb(0, 0, 0, 0.45), 30);
    drawLabel(cr, "Reefshot", FontId::SerifBold, 112, cx, 92, Rgb::hex(0xfffbd0), Rgb::hex(0xff9a00),
              Rgb::hex(0x5a1a00), 22);
    drawLabel(cr, "Reefshot", FontId::SerifBold, 112, cx, 92, Rgb::hex(0xfffbd0), Rgb::hex(0xff9a00),
              Rgb::hex(0xffe070), 6);
    drawLabel(cr, "FISH HUNTER ARCADE", FontId::SansBold, 24, cx, 186, Rgb(1, 1, 1), Rgb::hex(0xbff4ff),
              Rgb::hex(0x04305a), 6);
    for (int i = 0; i < 5; ++i) {
        // Stars alternate between y = 30 and y = 170, above and below the lettering.
        double x = 80 + i * 110, y = 30 + (i % 2) * 140;
        star(cr, x, y, 12, 3, 4, 0.3);
        setColor(cr, Rgb(1, 1, 0.9, 0.9));
        cairo_fill(cr);
    }
    return s;
}

Surface loadingFrame() {
    Surface s = makeSurface(440, 44);
    Pen cr(s);
    roundRect(cr, 1, 1, 438, 42, 21);
    linearV(cr, 0, 44, Rgb::hex(0xffe9a0), Rgb::hex(0x9a6000));
    cairo_fill(cr);
    // The dark slot is 406 x 28, the exact size of loadingBar's image, and is centred: (440 - 406)
    // / 2 = 17 and (44 - 28) / 2 = 8. Change the two together.
    roundRect(cr, 17, 8, 406, 28, 14);
    setColor(cr, Rgb::hex(0x06182c));
    cairo_fill(cr);
    return s;
}

Surface loadingBar() {
    const int w = 406, h = 28;
    Surface s = makeSurface(w, h);
    Pen cr(s);
    roundRect(cr, 0, 0, w, h, 14);
    linearV3(cr, 0, h, Rgb::hex(0x9af8ff), Rgb::hex(0x18b0f0), Rgb::hex(0x0a5aa0));
    cairo_fill(cr);
    // Diagonal stripes read as motion while the bar grows.
    cairo_save(cr);
    roundRect(cr, 0, 0, w, h, 14);
    // Keeps the stripes and the gloss inside the rounded ends.
    cairo_clip(cr);
    // Stripes are 12 wide with gaps of 12 and lean by h across the height, so they run at 45
    // degrees. Starting at -h lets the first one reach into the left corner.
    for (int x = -h; x < w; x += 24) {
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + 12, h);
        cairo_line_to(cr, x + 12 + h, 0);
        cairo_line_to(cr, x + h, 0);
        cairo_close_path(cr);
    }
    setColor(cr, Rgb(1, 1, 1, 0.18));
    cairo_fill(cr);
    // A lighter band near the top, over the stripes, gives the bar its gloss.
    cairo_rectangle(cr, 0, 2, w, h * 0.3);
    setColor(cr, Rgb(1, 1, 1, 0.35));
    cairo_fill(cr);
    cairo_restore(cr);
    return s;
}

} // namespace

void generateTitle(Art& art) {
    art.addFile("image/game/diQiu.png", globe());
    art.addFile("image/game/diQiuYun.png", cloudRing());
    art.addFile("image/game/logo_2.png", logo());
    art.addFile("image/game/progress01_bg.png", loadingFrame());
    art.addFile("image/game/progress01.png", loadingBar());
}

} // namespace artgen
