/*
 * Paints three sea-floor pictures with cairo and hands them to Art as JPEG files, one for each
 * pair of palette and seed. sea() builds a picture from the bottom up: water gradient, sand, light
 * net, reef growth, small finds, sun rays and a dark rim, each covering what came before. The
 * helpers draw on one shared cairo context, and the random ones draw from one shared generator.
 * Adding, removing or moving a single random call therefore changes everything drawn after it.
 */
#include "Families.h"

#include <algorithm>
#include <cstdio>

namespace artgen {

namespace {

// Wide and tall enough for each design size that the layer stack tests expect, from 1136x640 to
// 960x720.
const int kW = 1136, kH = 720;

// generateBackgrounds fills these colours by position, so a change of order here must be made
// there too.
struct Sea {
    Rgb top, bottom, sand, rock, plant, coral, coral2;
};

// Only leaves a closed path on the context, and the caller has to fill or stroke it. Each point
// takes one random radius, and the height is flattened to 0.8: with r = 100 the points reach at
// most 115 sideways and 92 up or down.
void blob(cairo_t* cr, Rng& rng, double cx, double cy, double r, int points) {
    std::vector<V> p;
    for (int i = 0; i < points; ++i) {
        double a = i * 2 * M_PI / points;
        double rr = r * rng.range(0.75, 1.15);
        p.push_back({cx + rr * std::cos(a), cy + rr * 0.8 * std::sin(a)});
    }
    smoothLoop(cr, p);
}

void sandPatch(cairo_t* cr, Rng& rng, const Sea& sea, double cx, double cy, double r) {
    // Several overlapping soft ellipses make a bank without hard edges.
    for (int i = 0; i < 5; ++i) {
        double x = cx + rng.range(-r * 0.5, r * 0.5), y = cy + rng.range(-r * 0.3, r * 0.3);
        double rr = r * rng.range(0.5, 0.9);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // Gradient and circle are both drawn in the squashed space, so the fade reaches zero
        // exactly at the rim of the ellipse.
        cairo_scale(cr, 1, rng.range(0.55, 0.8));
        radial(cr, 0, 0, 0, rr, sea.sand.alpha(0.5), sea.sand.alpha(0));
        cairo_arc(cr, 0, 0, rr, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // Wavy ripples, faint, following the bank.
    setColor(cr, sea.sand.lighter(0.5).alpha(0.12));
    cairo_set_line_width(cr, 3);
    for (int i = 0; i < 5; ++i) {
        // The middle ripple is the longest, at 0.6 r to each side, and the outermost two shrink to
        // 0.36 r, which follows the rounded shape of the bank.
        double y = cy - r * 0.3 + i * r * 0.15, w = r * (0.6 - std::fabs(i - 2) * 0.12);
        cairo_move_to(cr, cx - w, y);
        cairo_curve_to(cr, cx - w * 0.3, y - 10, cx + w * 0.3, y + 10, cx + w, y - 2);
    }
    cairo_stroke(cr);
}

void rock(cairo_t* cr, Rng& rng, const Sea& sea, double cx, double cy, double r) {
    // The shadow comes first, shifted right and down. It uses up nine random radii of its own, so
    // its outline differs slightly from that of the stone.
    blob(cr, rng, cx + r * 0.15, cy + r * 0.2, r, 9);
    setColor(cr, Rgb(0, 0, 0, 0.25));
    cairo_fill(cr);
    blob(cr, rng, cx, cy, r, 9);
    // The light centre sits up and to the left, opposite the shadow.
    radial(cr, cx - r * 0.35, cy - r * 0.35, r * 0.1, r * 1.2, sea.rock.lighter(0.35), sea.rock.darker(0.4));
    // Keeps the path, so that the outline below follows the same random shape without a second
    // call to blob.
    cairo_fill_preserve(cr);
    setColor(cr, sea.rock.darker(0.6).alpha(0.6));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Moss and small spots on the stone.
    for (int i = 0; i < 8; ++i) {
        double a = rng.range(0, 2 * M_PI), d = rng.range(0, r * 0.7);
        cairo_arc(cr, cx + d * std::cos(a), cy + d * 0.8 * std::sin(a), rng.range(2, r * 0.14), 0, 2 * M_PI);
        setColor(cr, sea.plant.alpha(0.35));
        cairo_fill(cr);
    }
}

// Draws one segment and then two shorter ones from its end, until depth runs out or the length
// falls below 4. Starting at depth 3, an arm has 1 + 2 + 4 = 7 segments. The smallest coral drawn
// here has r = 35, so its arms start at 12.6 and the last segments are at least 4.5 long, which
// keeps them above the cut-off.
void branch(cairo_t* cr, Rng& rng, const Rgb& c, double x, double y, double len, double angle, int depth) {
    if (depth == 0 || len < 4)
        return;
    double x2 = x + len * std::cos(angle), y2 = y + len * std::sin(angle);
    for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x2, y2);
        setColor(cr, pass ? c : c.darker(0.4));
        // The dark pass is 2.5 wider and goes first, leaving a rim of 1.25 on each side. At depth
        // 3 that is 9.7 under 7.2, at depth 1 it is 4.9 under 2.4.
        cairo_set_line_width(cr, depth * 2.4 + (pass ? 0 : 2.5));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    // Only the outermost segments get a bright tip.
    if (depth == 1) {
        cairo_arc(cr, x2, y2, 3, 0, 2 * M_PI);
        setColor(cr, c.lighter(0.55));
        cairo_fill(cr);
    }
    for (int i = 0; i < 2; ++i)
        branch(cr, rng, c, x2, y2, len * rng.range(0.6, 0.8), angle + rng.range(-0.6, 0.6), depth - 1);
}

// Reef growth seen from above: branching coral spreading from a centre, or a brain coral.
void coral(cairo_t* cr, Rng& rng, const Rgb& c, double x, double y, double r) {
    cairo_arc(cr, x + 4, y + 5, r * 0.9, 0, 2 * M_PI);
    radial(cr, x + 4, y + 5, 0, r * 1.1, Rgb(0, 0, 0, 0.3), Rgb(0, 0, 0, 0));
    cairo_fill(cr);
    // Slightly more than half the corals branch, with 6 to 8 arms, and the others become a round
    // brain coral.
    if (rng.uniform() < 0.55) {
        int arms = 6 + int(rng.next() % 3);
        for (int i = 0; i < arms; ++i)
            branch(cr, rng, c, x, y, r * 0.36, i * 2 * M_PI / arms + rng.range(-0.2, 0.2), 3);
        // Drawn last to cover the point where all arms start.
        cairo_arc(cr, x, y, r * 0.16, 0, 2 * M_PI);
        setColor(cr, c.darker(0.2));
        cairo_fill(cr);
    } else {
        cairo_arc(cr, x, y, r * 0.7, 0, 2 * M_PI);
        radial(cr, x - r * 0.25, y - r * 0.25, 0, r * 0.8, c.lighter(0.35), c.darker(0.35));
        cairo_fill_preserve(cr);
        setColor(cr, c.darker(0.55));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // Maze grooves of a brain coral.
        cairo_save(cr);
        // The grooves run the full width from x - r to x + r, so this clip cuts them off just
        // inside the outline at 0.7 r. The save and restore around it are needed because a clip
        // would otherwise limit all later drawing.
        cairo_arc(cr, x, y, r * 0.66, 0, 2 * M_PI);
        cairo_clip(cr);
        setColor(cr, c.darker(0.45).alpha(0.7));
        cairo_set_line_width(cr, 1.6);
        for (int i = -5; i <= 5; ++i) {
            double yy = y + i * r * 0.13;
            cairo_move_to(cr, x - r, yy);
            // Eight steps of 0.25 r cover the whole 2 r. The steps are relative, so the small
            // random height of each one carries over to the next.
            for (int j = 0; j < 8; ++j)
                cairo_rel_curve_to(cr, r * 0.08, -r * 0.1, r * 0.17, r * 0.1, r * 0.25, rng.range(-2, 2));
        }
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

// Sea grass tufts seen from above: leaves fanning out from a root.
void seaweed(cairo_t* cr, Rng& rng, const Sea& sea, double x, double y, double h) {
    int leaves = 7 + int(rng.next() % 5);
    for (int i = 0; i < leaves; ++i) {
        double a = rng.range(0, 2 * M_PI), len = h * rng.range(0.5, 1.0), bend = rng.range(-0.5, 0.5);
        // side is dir turned by a quarter, so offsets along it bend or widen the leaf whichever
        // way it points.
        V dir{std::cos(a), std::sin(a)}, side{-dir.y, dir.x};
        V tip = V{x, y} + dir * len + side * (bend * len * 0.4);
        // The two edges use control points 6 to either side of the same bent midline. A curve
        // whose control points coincide covers three quarters of that distance at its middle, so a
        // leaf is about 9 wide there, however long it is.
        V c1 = V{x, y} + dir * (len * 0.5) + side * (bend * len * 0.3 + 6);
        V c2 = V{x, y} + dir * (len * 0.5) + side * (bend * len * 0.3 - 6);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, c1.x, c1.y, c1.x, c1.y, tip.x, tip.y);
        cairo_curve_to(cr, c2.x, c2.y, c2.x, c2.y, x, y);
        // The gradient is vertical around the root, so leaves pointing up come out lighter than
        // those pointing down.
        linearV(cr, y - len, y + len, sea.plant.lighter(0.25), sea.plant.darker(0.25));
        cairo_fill_preserve(cr);
        setColor(cr, sea.plant.darker(0.55).alpha(0.8));
        cairo_set_line_width(cr, 1.1);
        cairo_stroke(cr);
    }
}

void starfish(cairo_t* cr, double x, double y, double r, double rot, const Rgb& c) {
    // The shadow uses the same rotation as the body, so its arms line up with it.
    star(cr, x + 2, y + 3, r, r * 0.42, 5, rot);
    setColor(cr, Rgb(0, 0, 0, 0.3));
    cairo_fill(cr);
    star(cr, x, y, r, r * 0.42, 5, rot);
    radial(cr, x, y, 0, r, c.lighter(0.3), c.darker(0.2));
    cairo_fill_preserve(cr);
    setColor(cr, c.darker(0.5));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (int i = 0; i < 5; ++i) {
        double a = rot + i * 2 * M_PI / 5 - M_PI / 2;
        for (int j = 1; j <= 3; ++j) {
            cairo_arc(cr, x + std::cos(a) * r * j * 0.22, y + std::sin(a) * r * j * 0.22, 1.3, 0, 2 * M_PI);
        }
    }
    setColor(cr, c.lighter(0.6));
    cairo_fill(cr);
}

void shell(cairo_t* cr, double x, double y, double r, const Rgb& c) {
    cairo_move_to(cr, x, y + r * 0.6);
    // The angle runs from 180 to 360 degrees, where the sine is negative. As y grows downwards,
    // the fan opens upwards from its hinge at y + 0.6 r, and its top point (i = 4) lies at y - 0.7
    // r.
    for (int i = 0; i <= 8; ++i) {
        double a = M_PI + i * M_PI / 8;
        cairo_line_to(cr, x + r * std::cos(a), y + r * 0.2 + r * 0.9 * std::sin(a));
    }
    cairo_close_path(cr);
    linearV(cr, y - r, y + r * 0.6, c.lighter(0.5), c.darker(0.2));
    cairo_fill_preserve(cr);
    setColor(cr, c.darker(0.5));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // The first and last angle are left out because the outline already runs there. The ribs stop
    // short of the rim: the middle one ends at y - 0.6 r.
    for (int i = 1; i < 8; ++i) {
        double a = M_PI + i * M_PI / 8;
        cairo_move_to(cr, x, y + r * 0.6);
        cairo_line_to(cr, x + r * 0.9 * std::cos(a), y + r * 0.2 + r * 0.8 * std::sin(a));
    }
    cairo_stroke(cr);
}

// Caustics: a jittered mesh of bright wavy lines where sunlight focuses on the floor; the
// strength of each line follows a slow wave so the net breaks into patches.
void caustics(cairo_t* cr, Rng& rng, double alpha) {
    // Gives 28 by 19 points. The mesh starts one cell outside the picture, so before jitter it
    // spans x from -44 to 1144 and y from -44 to 748 and leaves no bare margin at the top or left.
    const int cell = 44, cols = kW / cell + 3, rows = kH / cell + 3;
    std::vector<V> pts;
    for (int gy = 0; gy < rows; ++gy)
        for (int gx = 0; gx < cols; ++gx)
            pts.push_back({(gx - 1) * cell + rng.range(-18, 18), (gy - 1) * cell + rng.range(-18, 18)});
    double phaseX = rng.range(0, 6), phaseY = rng.range(0, 6);
    auto strength = [&](V p) {
        // The sum is zero on average, which gives a strength of 0.45. Below about -0.56 it is
        // clamped to 0 and the net disappears, and from about 0.69 it is at full strength.
        double v = std::sin(p.x * 0.011 + phaseX) * std::sin(p.y * 0.014 + phaseY) +
                   0.35 * std::sin((p.x + p.y) * 0.02);
        return std::clamp(v * 0.8 + 0.45, 0.0, 1.0);
    };
    auto segment = [&](V a, V b, V c1, V c2) {
        double k = strength((a + b) * 0.5);
        if (k < 0.05)
            return;
        // A wide faint line below a thin bright one looks like a glow. With alpha 0.07 and full
        // strength the two have opacities of 0.049 and 0.126.
        for (int pass = 0; pass < 2; ++pass) {
            cairo_move_to(cr, a.x, a.y);
            cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, b.x, b.y);
            setColor(cr, Rgb(1, 1, 1, (pass ? alpha * 1.8 : alpha * 0.7) * k));
            cairo_set_line_width(cr, pass ? 1.3 : 4.5);
            cairo_stroke(cr);
        }
    };
    for (int gy = 0; gy < rows; ++gy) {
        for (int gx = 0; gx < cols; ++gx) {
            V a = pts[size_t(gy * cols + gx)];
            // Each point is joined only to its right and lower neighbours, so no edge is drawn
            // twice. The last column and row have no such neighbour and are skipped by these
            // checks.
            if (gx + 1 < cols) {
                V b = pts[size_t(gy * cols + gx + 1)];
                segment(a, b, {a.x + 12, a.y - 9}, {b.x - 12, b.y + 9});
            }
            if (gy + 1 < rows) {
                V b = pts[size_t((gy + 1) * cols + gx)];
                segment(a, b, {a.x + 9, a.y + 12}, {b.x - 9, b.y - 12});
            }
        }
    }
}

// Sea anemone from above: tentacles with bright tips around a mouth.
void anemone(cairo_t* cr, Rng& rng, const Rgb& c, double x, double y, double r) {
    cairo_arc(cr, x + 3, y + 4, r * 0.8, 0, 2 * M_PI);
    radial(cr, x + 3, y + 4, 0, r, Rgb(0, 0, 0, 0.3), Rgb(0, 0, 0, 0));
    cairo_fill(cr);
    int count = 26;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The second ring lies on top, shorter and lighter. Its turn of 0.12 is about half the 0.24
    // radians between tentacles, so it fills the gaps of the first.
    for (int ring = 0; ring < 2; ++ring) {
        for (int i = 0; i < count; ++i) {
            double a = i * 2 * M_PI / count + ring * 0.12 + rng.range(-0.05, 0.05);
            double len = r * (ring ? 0.7 : 1.0) * rng.range(0.85, 1.05);
            double bend = rng.range(-0.25, 0.25);
            // Only the tip takes the bend, while the middle point stays on the straight line, so
            // the tentacle curves towards its end.
            V tip{x + len * std::cos(a + bend), y + len * std::sin(a + bend)};
            V mid{x + len * 0.55 * std::cos(a), y + len * 0.55 * std::sin(a)};
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, mid.x, mid.y, mid.x, mid.y, tip.x, tip.y);
            setColor(cr, c.darker(ring ? 0.1 : 0.35));
            cairo_set_line_width(cr, r * 0.11);
            cairo_stroke(cr);
            cairo_arc(cr, tip.x, tip.y, r * 0.07, 0, 2 * M_PI);
            setColor(cr, c.lighter(0.6));
            cairo_fill(cr);
        }
    }
    cairo_arc(cr, x, y, r * 0.22, 0, 2 * M_PI);
    radial(cr, x, y, 0, r * 0.22, c.darker(0.7), c.darker(0.3));
    cairo_fill(cr);
}

// Sun rays slanting down through the water; nested layers give each beam a soft edge.
void lightRays(cairo_t* cr, Rng& rng) {
    for (int i = 0; i < 7; ++i) {
        double x = rng.range(-100, kW), w = rng.range(40, 120), slant = rng.range(160, 320);
        for (int layer = 0; layer < 4; ++layer) {
            // Each layer is narrower than the one before. For w = 100 the top edges are 100, 72,
            // 44 and 16 wide and the bottom edges 130, 102, 74 and 46, so the faint fills add up
            // towards the middle of the beam.
            double inset = w * 0.14 * layer;
            cairo_move_to(cr, x + inset, 0);
            cairo_line_to(cr, x + w - inset, 0);
            cairo_line_to(cr, x + w - inset * 0.5 + slant, kH);
            cairo_line_to(cr, x + slant - w * 0.3 + inset * 1.5, kH);
            cairo_close_path(cr);
            linearV(cr, 0, kH, Rgb(1, 1, 0.92, 0.05), Rgb(1, 1, 1, 0));
            cairo_fill(cr);
        }
    }
}

Surface sea(const Sea& s, unsigned seed) {
    Surface out = makeSurface(kW, kH);
    Pen cr(out);
    Rng rng(seed);
    linearV3(cr, 0, kH, s.top, s.top.mix(s.bottom, 0.5), s.bottom);
    cairo_paint(cr);
    // Large soft sand banks and darker trenches across the floor.
    for (int i = 0; i < 7; ++i)
        sandPatch(cr, rng, s, rng.range(0, kW), rng.range(100, kH), rng.range(120, 260));
    for (int i = 0; i < 40; ++i) {
        cairo_arc(cr, rng.range(0, kW), rng.range(0, kH), rng.range(1, 3), 0, 2 * M_PI);
        setColor(cr, s.sand.lighter(0.4).alpha(0.4));
        cairo_fill(cr);
    }
    // Drawn before the reef, so that plants and stones cover the light net on the floor.
    caustics(cr, rng, 0.07);
    // Reef decoration along the edges, leaving the middle open for play.
    const double edgeSpots[][2] = {{60, 640},  {210, 690}, {980, 660}, {1090, 560}, {40, 120},
                                   {1080, 90}, {560, 700}, {760, 30},  {330, 30}};
    for (auto& e : edgeSpots) {
        // One draw picks the kind: 20% rock, 20% anemone, 30% coral and 30% seaweed. No spot stays
        // empty.
        double kind = rng.uniform();
        if (kind < 0.2)
            rock(cr, rng, s, e[0], e[1], rng.range(40, 75));
        else if (kind < 0.4)
            anemone(cr, rng, rng.uniform() < 0.5 ? s.coral : s.coral2, e[0], e[1], rng.range(34, 50));
        else if (kind < 0.7)
            coral(cr, rng, rng.uniform() < 0.5 ? s.coral : s.coral2, e[0], e[1], rng.range(50, 80));
        else
            seaweed(cr, rng, s, e[0], e[1], rng.range(60, 100));
    }
    // These may land anywhere, even in the middle, but they stay small, with a radius of 20 at
    // most.
    for (int i = 0; i < 5; ++i) {
        double x = rng.range(0, kW), y = rng.range(0, kH);
        if (rng.uniform() < 0.5)
            starfish(cr, x, y, rng.range(12, 20), rng.range(0, 1), s.coral2);
        else
            shell(cr, x, y, rng.range(8, 13), s.sand.lighter(0.3));
    }
    for (int i = 0; i < 9; ++i) {
        // Keeps the extra growth within 90 of the top or bottom edge.
        double x = rng.range(0, kW), y = rng.uniform() < 0.5 ? rng.range(0, 90) : rng.range(kH - 90, kH);
        double kind = rng.uniform();
        if (kind < 0.35)
            seaweed(cr, rng, s, x, y, rng.range(40, 80));
        else if (kind < 0.6)
            anemone(cr, rng, rng.uniform() < 0.5 ? s.coral : s.coral2, x, y, rng.range(24, 36));
        else
            coral(cr, rng, rng.uniform() < 0.5 ? s.coral : s.coral2, x, y, rng.range(35, 60));
    }
    lightRays(cr, rng);
    // Vignette to frame the playfield.
    cairo_pattern_t* v =
        cairo_pattern_create_radial(kW / 2.0, kH / 2.0, kH * 0.4, kW / 2.0, kH / 2.0, kW * 0.75);
    // Clear up to 288 from the centre, then darker towards a circle of radius 852. The corners are
    // about 672 away, which gives an opacity of roughly 0.38 there.
    cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0, 0.02, 0.08, 0.55);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    // The context holds its own reference to the pattern, so this releases only the one from
    // creation.
    cairo_pattern_destroy(v);
    return out;
}

} // namespace

void generateBackgrounds(Art& art) {
    const Sea seas[3] = {
        // Sunny lagoon, deep reef, twilight kelp forest.
        {Rgb::hex(0x36c2d6), Rgb::hex(0x0f6f9c), Rgb::hex(0xe8d49a), Rgb::hex(0x8a8a7a), Rgb::hex(0x3da35a),
         Rgb::hex(0xff6f61), Rgb::hex(0xffb347)},
        {Rgb::hex(0x1f78c8), Rgb::hex(0x0a2d6b), Rgb::hex(0xb9b08a), Rgb::hex(0x5f6d7a), Rgb::hex(0x2f8f7a),
         Rgb::hex(0xe84a8a), Rgb::hex(0xa56cf0)},
        {Rgb::hex(0x2f6aa8), Rgb::hex(0x1c1f4a), Rgb::hex(0xc9a97a), Rgb::hex(0x4e4a66), Rgb::hex(0x5d8a3a),
         Rgb::hex(0xff7a4d), Rgb::hex(0x4fe0c8)},
    };
    for (int i = 0; i < 3; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "image/game/ditu%03d.jpg", i + 1);
        // The seeds are 101, 178 and 255, so the three pictures differ in layout as well as in
        // colour.
        art.addFile(name, sea(seas[i], 101u + unsigned(i) * 77u));
    }
}

} // namespace artgen
