/*
 * Paints the game's cannon deck, player panel, arrow buttons, progress bars, cannons, bullets and
 * nets as images. Each painter makes its own surface, draws on it from back to front through a Pen
 * and returns it, so later shapes cover earlier ones and the painters share only the rank colours.
 * generateCannons is the entry point: it runs the painters and hands their surfaces to Art under
 * fixed names. Ranks count from 0 in the code and from 1 in those names.
 */
#include "Families.h"
#include "Widgets.h"

#include <cstdio>

namespace artgen {

namespace {

// One colour theme per cannon rank; bullets and nets share it.
const Rgb kRank[7] = {Rgb::hex(0x9aa5b1), Rgb::hex(0x3ac06a), Rgb::hex(0x2f8fff), Rgb::hex(0xa05aff),
                      Rgb::hex(0xff5a8a), Rgb::hex(0xff9a1a), Rgb::hex(0xffd700)};

// Draws the deck first, then the gold dome, the studs and the dark slots on top. Shapes that need
// a border are filled with cairo_fill_preserve, which keeps the path so that the next stroke can
// outline the same shape.
Surface platform() {
    const int w = 530, h = 66;
    Surface s = makeSurface(w, h);
    Pen cr(s);
    // Metal deck with a raised centre for the turret.
    cairo_move_to(cr, 0, h);
    cairo_line_to(cr, 10, 12);
    cairo_curve_to(cr, 14, 4, 20, 2, 30, 2);
    cairo_line_to(cr, 500, 2);
    cairo_curve_to(cr, 510, 2, 516, 4, 520, 12);
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    linearV3(cr, 0, h, Rgb::hex(0x6a7f96), Rgb::hex(0x33465c), Rgb::hex(0x1a2533));
    cairo_fill_preserve(cr);
    setColor(cr, Rgb::hex(0xd8b45a));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The centre lies 6 below the image (y 72), so with radius 62 the dome's top is at y 10. The
    // open ends of the half circle fall outside the image, which is why no border shows along its
    // base.
    cairo_arc(cr, 265, h + 6, 62, M_PI, 2 * M_PI);
    linearV(cr, h - 60, h, Rgb::hex(0xffe9a0), Rgb::hex(0xa8700a));
    cairo_fill_preserve(cr);
    setColor(cr, Rgb::hex(0x5a3a00));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Slots sit where the labels go; the layout measures them from the bottom edge (y up), so
    // image rows are h minus those heights.
    for (int i = 0; i < 12; ++i) {
        double x = 40 + i * 40;
        // Studs would stand every 40 from x 40 to 480; those at 200, 240, 280 and 320 are left out
        // to keep the dome clear.
        if (x > 180 && x < 350)
            continue;
        cairo_arc(cr, x, 14, 2.5, 0, 2 * M_PI);
        setColor(cr, Rgb::hex(0xc8d8e8, 0.8));
        cairo_fill(cr);
    }
    // A slot 26 tall whose centre is 18 above the bottom edge: its top is 66 - 18 - 13 = 35 and
    // its middle is 48, the same height as the coin's centre.
    roundRect(cr, 24, h - 18 - 13, 134, 26, 12);
    setColor(cr, Rgb::hex(0x0a1520, 0.9));
    cairo_fill_preserve(cr);
    setColor(cr, Rgb::hex(0x8fb8e0));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    coinShape(cr, 34, h - 18, 10, 1, false);
    cairo_arc(cr, 178, h - 22, 17, 0, 2 * M_PI);
    radial(cr, 174, h - 27, 2, 18, Rgb::hex(0x4a6a8a), Rgb::hex(0x0a1520));
    cairo_fill_preserve(cr);
    setColor(cr, Rgb::hex(0xd8b45a));
    cairo_stroke(cr);
    // Centred 16 above the bottom edge and 122 wide. The 118 by 14 energy bar made in
    // generateCannons fits with 2 to spare at each end and 3 above and below, so change the two
    // sizes together.
    roundRect(cr, 404, h - 16 - 10, 126 - 4, 20, 10);
    setColor(cr, Rgb::hex(0x0a1520, 0.9));
    cairo_fill_preserve(cr);
    setColor(cr, Rgb::hex(0xb08aff));
    cairo_stroke(cr);
    icons::lightning(cr, 397, h - 16, 12);
    return s;
}

// Ends before x 245, where the FREE COINS button hangs from the top edge beside it.
Surface playerPanel() {
    const int w = 242, h = 100;
    Surface s = makeSurface(w, h);
    Pen cr(s);
    roundRect(cr, 60, 18, 178, 72, 20);
    linearV(cr, 18, 90, Rgb::hex(0x1d4f86, 0.92), Rgb::hex(0x0b2446, 0.92));
    cairo_fill_preserve(cr);
    setColor(cr, Rgb::hex(0xd8b45a));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // Experience bar slot at (67, 33) from the bottom; cairo's y runs down.
    roundRect(cr, 65, h - 33 - 14, 164, 16, 8);
    setColor(cr, Rgb::hex(0x06121f));
    cairo_fill(cr);
    // Level badge centred at (42, 45) from the bottom.
    double bx = 42, by = h - 45;
    // The inner radius 32 is larger than the blue disc's 27, so a gold ring 5 wide stays visible
    // around the disc, with the twelve spikes outside it. The spikes reach out 40, which leaves 2
    // free at the left edge of the image.
    star(cr, bx, by, 40, 32, 12, 0);
    linearV(cr, by - 40, by + 40, Rgb::hex(0xfff0a0), Rgb::hex(0xc07a00));
    cairo_fill_preserve(cr);
    setColor(cr, Rgb::hex(0x6a3a00));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_arc(cr, bx, by, 27, 0, 2 * M_PI);
    radial(cr, bx - 8, by - 8, 2, 30, Rgb::hex(0x5ab0ff), Rgb::hex(0x0a3a80));
    cairo_fill(cr);
    drawLabel(cr, "LV", FontId::SansBold, 10, bx, by - 18, Rgb(1, 1, 1), Rgb(1, 1, 1), Rgb(0, 0, 0, 0.6), 2);
    return s;
}

// Cannons point up with the turret at the bottom; the cost label sits on the turret at (28, 28).
Surface cannon(int rank, bool super) {
    const Rgb c = super ? Rgb::hex(0xff3a6a) : kRank[rank];
    const int w = 64 + rank * 2, h = 104 + rank * 4;
    Surface s = makeSurface(w + 12, h);
    Pen cr(s);
    double cx = (w + 12) / 2.0;
    // Ranks 0 and 1 get one barrel, 2 to 4 get two, 5 and 6 get three.
    int barrels = super ? 3 : (rank < 2 ? 1 : (rank < 5 ? 2 : 3));
    double bw = super ? 14 : 12 + rank * 0.8;
    for (int b = 0; b < barrels; ++b) {
        // Spreads the barrels evenly about the centre with a gap of 2. Three barrels 14 wide get
        // offsets -16, 0 and 16; two of that width get -8 and 8.
        double off = (b - (barrels - 1) / 2.0) * (bw + 2);
        // Outer barrels start lower, so the middle one sticks out furthest: an offset of 16 moves
        // the top from 4 to 13.6. The height passed to roundRect subtracts top again, so all
        // barrels end at h - 40.
        double top = 4 + std::fabs(off) * 0.6;
        roundRect(cr, cx + off - bw / 2, top, bw, h - 40 - top, 4);
        linearH3(cr, cx + off - bw / 2, cx + off + bw / 2, c.darker(0.5), c.lighter(0.5), c.darker(0.45),
                 0.4);
        cairo_fill_preserve(cr);
        setColor(cr, c.darker(0.7));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        // Muzzle ring and bands.
        roundRect(cr, cx + off - bw / 2 - 2, top, bw + 4, 9, 3);
        linearV(cr, top, top + 9, Rgb::hex(0xfff0a0), Rgb::hex(0xb07a10));
        cairo_fill(cr);
        for (int k = 1; k <= 2; ++k) {
            // Two bands at one and two thirds of the stretch from the muzzle to h - 50. For rank 0
            // (h 104, top 4) they lie at about y 20.7 and 37.3, just above the turret's top at 44.
            cairo_rectangle(cr, cx + off - bw / 2, top + k * (h - 50 - top) / 3.0, bw, 3);
            setColor(cr, c.darker(0.6).alpha(0.7));
            cairo_fill(cr);
        }
    }
    // Turret: a round housing with gold trim.
    double ty = h - 32, tr = 28 + rank;
    cairo_arc(cr, cx, ty, tr, 0, 2 * M_PI);
    linearV(cr, ty - tr, ty + tr, Rgb::hex(0xfff0a0), Rgb::hex(0x9a6000));
    cairo_fill(cr);
    cairo_arc(cr, cx, ty, tr - 5, 0, 2 * M_PI);
    radial(cr, cx - 8, ty - 10, 2, tr, c.lighter(0.5), c.darker(0.45));
    cairo_fill(cr);
    // One star per rank step, filling seven equal places on the upper half of the trim from left
    // to right. Rank 0 lights only the leftmost place and rank 6 all seven. The radius tr - 2.5 is
    // the middle of the gold ring, which is 5 wide.
    for (int i = 0; i < rank + 1 && i < 7; ++i) {
        double a = M_PI + (i + 0.5) * M_PI / 7;
        star(cr, cx + (tr - 2.5) * std::cos(a), ty + (tr - 2.5) * std::sin(a), 3.2, 1.4, 5, 0);
        setColor(cr, Rgb::hex(0xfffbe0));
        cairo_fill(cr);
    }
    cairo_arc(cr, cx - tr * 0.3, ty - tr * 0.35, tr * 0.3, 0, 2 * M_PI);
    setColor(cr, Rgb(1, 1, 1, 0.22));
    cairo_fill(cr);
    return s;
}

// The disc keeps to the outer side of its 44-point frame: the cannon's cost swings into the inner
// side when the cannon aims low, and the frame (the touch area) stays as wide as before.
Surface arrowButton(bool right, bool pressed) {
    Surface s = makeSurface(44, 46);
    Pen cr(s);
    double sink = pressed ? 2 : 0;
    // With radius 14 the disc covers x 15 to 43 for the right button and 1 to 29 for the left one.
    const double cx = right ? 29 : 15, cy = 23;
    cairo_arc(cr, cx, cy + 3, 14, 0, 2 * M_PI);
    setColor(cr, Rgb(0, 0, 0, 0.35));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy + sink, 14, 0, 2 * M_PI);
    linearV(cr, cy - 14, cy + 14, Rgb::hex(0xfff0a0), Rgb::hex(0xb06a00));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy + sink, 11, 0, 2 * M_PI);
    radial(cr, cx - 3, cy - 4 + sink, 1, 13, Rgb::hex(pressed ? 0x2a7ad0 : 0x5ab8ff), Rgb::hex(0x0a3a80));
    cairo_fill(cr);
    // The sign mirrors the triangle: its tip lies 7 from the centre on the pointing side and its
    // base 4 on the other.
    double d = right ? 1 : -1;
    cairo_move_to(cr, cx + d * 7, cy + sink);
    cairo_line_to(cr, cx - d * 4, cy - 7 + sink);
    cairo_line_to(cr, cx - d * 4, cy + 7 + sink);
    cairo_close_path(cr);
    setColor(cr, Rgb(1, 1, 1));
    cairo_fill_preserve(cr);
    setColor(cr, Rgb::hex(0x0a2a50));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    return s;
}

// A pill with a paler strip laid over its upper part as gloss. Both corner radii are half the
// height of their shape, so the ends are fully round at any size.
Surface bar(int w, int h, const Rgb& c) {
    Surface s = makeSurface(w, h);
    Pen cr(s);
    roundRect(cr, 0, 0, w, h, h / 2.0);
    linearV3(cr, 0, h, c.lighter(0.55), c, c.darker(0.35));
    cairo_fill(cr);
    roundRect(cr, 2, 1, w - 4, h * 0.4, h * 0.2);
    setColor(cr, Rgb(1, 1, 1, 0.4));
    cairo_fill(cr);
    return s;
}

// Bullets fly nose first along +y of the game, which is the top of the image.
Surface bullet(int rank, int frame) {
    const Rgb c = kRank[rank];
    int w = 22 + rank * 2, h = 44 + rank * 4;
    Surface s = makeSurface(w, h);
    Pen cr(s);
    double cx = w / 2.0;
    // Flickering exhaust behind the shell.
    double flick = 0.75 + 0.25 * std::sin(frame * M_PI / 2);
    glow(cr, cx, h * 0.78, w * 0.5 * flick, c.lighter(0.4).alpha(0.85));
    cairo_move_to(cr, cx, 3);
    cairo_curve_to(cr, cx + w * 0.42, h * 0.2, cx + w * 0.36, h * 0.55, cx + w * 0.26, h * 0.7);
    cairo_line_to(cr, cx - w * 0.26, h * 0.7);
    cairo_curve_to(cr, cx - w * 0.36, h * 0.55, cx - w * 0.42, h * 0.2, cx, 3);
    cairo_close_path(cr);
    linearH3(cr, cx - w * 0.4, cx + w * 0.4, c.darker(0.45), c.lighter(0.7), c.darker(0.4), 0.4);
    cairo_fill_preserve(cr);
    setColor(cr, c.darker(0.7));
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    // Fins.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx + side * w * 0.22, h * 0.5);
        cairo_line_to(cr, cx + side * w * 0.47, h * 0.74);
        cairo_line_to(cr, cx + side * w * 0.22, h * 0.7);
        cairo_close_path(cr);
        setColor(cr, Rgb::hex(0xffd45a));
        cairo_fill_preserve(cr);
        setColor(cr, Rgb::hex(0x6a4a00));
        cairo_stroke(cr);
    }
    // Sparks trailing behind, moving with the frame.
    for (int i = 0; i < 3; ++i) {
        // The remainder keeps each spark within 12 of the shell's tail. In frame 1 the three
        // offsets are 5, 0 and 7, in frame 2 they are 10, 5 and 0.
        double y = h * 0.74 + ((frame * 5 + i * 7) % 12);
        double x = cx + ((i - 1) * w * 0.18);
        cairo_arc(cr, x, y, 1.6, 0, 2 * M_PI);
        setColor(cr, Rgb(1, 1, 0.85, 0.9));
        cairo_fill(cr);
    }
    return s;
}

// Mesh and knots are drawn inside a circular clip, then the rim and its beads without it. rank
// must be 0 to 6.
Surface net(int rank) {
    const Rgb c = kRank[rank];
    const int size = 200;
    Surface s = makeSurface(size, size);
    Pen cr(s);
    // The margin of 6 leaves room for what reaches past the radius: 2.5 from the rim's line and 4
    // from the beads.
    double cx = size / 2.0, r = size / 2.0 - 6;
    glow(cr, cx, cx, r, c.lighter(0.3).alpha(0.35));
    cairo_save(cr);
    cairo_arc(cr, cx, cx, r, 0, 2 * M_PI);
    cairo_clip(cr);
    // A diamond mesh bulging like a net thrown over a ball: each strand is sampled in a flat
    // plane and pushed outwards more near the middle.
    auto warp = [&](double u, double v) {
        // The factor falls from 1.3 at the centre to 1 at distance 1. The min holds it at 1
        // further out; without it the strands there would be pulled back inwards. For (0.5, 0) it
        // is 1.225, so the point lands at 0.55 r instead of 0.45 r.
        double k = 1 + 0.3 * (1 - std::min(1.0, u * u + v * v));
        return V{cx + u * r * 0.9 * k, cx + v * r * 0.9 * k};
    };
    // Strands of constant u + v and of constant v - u; a point on both is ((a - b) / 2, (a + b) / 2).
    auto at = [&](double a, double b) { return warp((a - b) / 2, (a + b) / 2); };
    // Strands run well past the circle, which they leave at a value of about 1.57 at most, and the
    // clip trims them.
    const double step = 0.3, span = 2.4;
    // All dark wide lines go down before any light thin ones, so no dark edge cuts across a light
    // strand. Each pass collects its strands in one path and strokes it once, which keeps the
    // translucent dark colour even at crossings.
    for (int pass = 0; pass < 2; ++pass) {
        setColor(cr, pass ? c.lighter(0.8) : c.darker(0.45).alpha(0.85));
        cairo_set_line_width(cr, pass ? 1.6 : 3.6);
        // Repeated adding of 0.3 builds up rounding error; the small tolerance keeps the last
        // strand at 2.4 from being lost.
        for (double fixed = -span; fixed <= span + 1e-9; fixed += step) {
            for (int family = 0; family < 2; ++family) {
                for (int k = 0; k <= 40; ++k) {
                    double t = -span + 2 * span * k / 40;
                    V p = family ? at(fixed, t) : at(t, fixed);
                    if (k == 0)
                        cairo_move_to(cr, p.x, p.y);
                    else
                        cairo_line_to(cr, p.x, p.y);
                }
            }
        }
        cairo_stroke(cr);
    }
    for (double a = -span; a <= span + 1e-9; a += step) {
        for (double b = -span; b <= span + 1e-9; b += step) {
            V p = at(a, b);
            // A knot has radius 2.3, so staying 3 inside the rim means the clip never slices one.
            if (std::hypot(p.x - cx, p.y - cx) > r - 3)
                continue;
            cairo_arc(cr, p.x, p.y, 2.3, 0, 2 * M_PI);
            setColor(cr, c.lighter(0.9));
            cairo_fill(cr);
        }
    }
    // The clip must go before the rim is stroked, or the outer half of its line would be cut away.
    cairo_restore(cr);
    cairo_arc(cr, cx, cx, r, 0, 2 * M_PI);
    setColor(cr, c.darker(0.2));
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    setColor(cr, c.lighter(0.7));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        cairo_arc(cr, cx + r * std::cos(a), cx + r * std::sin(a), 4, 0, 2 * M_PI);
        radial(cr, cx + r * std::cos(a) - 1, cx + r * std::sin(a) - 1, 0, 5, Rgb(1, 1, 1),
               Rgb::hex(0xd0a020));
        cairo_fill(cr);
    }
    return s;
}

// Five narrow beams stand between a wide pink glow and a small white one drawn last over their
// feet.
Surface superLight() {
    Surface s = makeSurface(200, 220);
    Pen cr(s);
    glow(cr, 100, 150, 100, Rgb::hex(0xff6aa0, 0.9));
    for (int i = 0; i < 5; ++i) {
        double x = 100 + (i - 2) * 18;
        cairo_move_to(cr, x - 6, 220);
        // The middle beam is tallest: the tips are at y 70, 40, 10, 40 and 70.
        cairo_line_to(cr, x, 10 + std::abs(i - 2) * 30);
        cairo_line_to(cr, x + 6, 220);
        cairo_close_path(cr);
        linearV(cr, 0, 220, Rgb(1, 1, 1, 0), Rgb(1, 0.8, 0.9, 0.7));
        cairo_fill(cr);
    }
    glow(cr, 100, 170, 40, Rgb(1, 1, 1, 0.95));
    return s;
}

} // namespace

// The loop runs over the seven entries of kRank, which the painters index without a check, so a
// new rank needs a new colour as well.
void generateCannons(Art& art) {
    addImageAndFrame(art, "pao_tai.png", platform());
    addImageAndFrame(art, "player_info.png", playerPanel());
    addImageAndFrame(art, "prev_01.png", arrowButton(false, false));
    addImageAndFrame(art, "prev_02.png", arrowButton(false, true));
    addImageAndFrame(art, "next_01.png", arrowButton(true, false));
    addImageAndFrame(art, "next_02.png", arrowButton(true, true));
    // The lambda is called on the spot, so the finished surface is passed like those of the other
    // painters.
    addImageAndFrame(art, "bei_bg.png", [] {
        Surface s = makeSurface(42, 24);
        Pen cr(s);
        roundRect(cr, 1, 1, 40, 22, 11);
        linearV(cr, 0, 24, Rgb::hex(0xffe36a), Rgb::hex(0xd07a00));
        cairo_fill_preserve(cr);
        setColor(cr, Rgb::hex(0x6a3a00));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        return s;
    }());
    addImageAndFrame(art, "progress_playerExp.png", bar(160, 12, Rgb::hex(0x3adf7a)));
    addImageAndFrame(art, "progress_energy.png", bar(118, 14, Rgb::hex(0xc070ff)));
    art.addFile("image/game/chaojipng.png", superLight());
    for (int i = 0; i < 7; ++i) {
        char name[48];
        std::snprintf(name, sizeof name, "cannon_%02d.png", i + 1);
        addImageAndFrame(art, name, cannon(i, false));
        // Frames are counted from 1 both in the file name and in the flicker formula of bullet.
        for (int f = 1; f <= 4; ++f) {
            std::snprintf(name, sizeof name, "bullet_%02d_01_%02d.png", i + 1, f);
            art.addFrame("animation/bullet_net", name, bullet(i, f));
        }
        std::snprintf(name, sizeof name, "net_%02d_01.png", i + 1);
        art.addFrame("animation/bullet_net", name, net(i));
    }
    // Rank 6 gives the super cannon the same 88 by 128 image as the top ordinary cannon.
    addImageAndFrame(art, "cannon_super.png", cannon(6, true));
}

} // namespace artgen
