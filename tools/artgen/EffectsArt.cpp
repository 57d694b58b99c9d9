/*
 * Paints the coins, blasts, laser, frost, dials and banners with Cairo and adds them to the shared
 * Art output. Each helper makes its own surface, draws from back to front through a Pen and
 * returns it, so the order of the drawing steps decides what stays visible. The frame helpers
 * derive size, angle and opacity from the frame number, and random scatter comes from fixed seeds.
 * generateEffects runs the helpers and gives the results their sheet, frame and file names.
 */
#include "Families.h"
#include "Widgets.h"

#include <cmath>
#include <cstdio>

namespace artgen {

namespace {

// Each frame turns the coin by 45 degrees, so eight make a full turn and frame 8 would equal frame
// 0. The cosine runs 1, 0.71, 0, -0.71, -1 and back, so coinShape has to accept zero and negative
// widths.
Surface coinFrame(int i, bool silver) {
    Surface s = makeSurface(50, 50);
    Pen cr(s);
    // A turning coin: its width follows the cosine of the turn, the glint follows the light.
    double turn = std::cos(i * M_PI / 4);
    coinShape(cr, 25, 25, 21, turn, silver);
    if (i == 0 || i == 4)
        star(cr, 16, 14, 7, 1.5, 4, 0);
    setColor(cr, Rgb(1, 1, 1, i == 0 || i == 4 ? 0.95 : 0));
    cairo_fill(cr);
    return s;
}

// n is the length of the sequence and must be at least 2, since t divides by n - 1. With n = 10, t
// goes from 0 to exactly 1 at frame 9, where fade is 0 and every colour has alpha 0.
Surface explosionFrame(int i, int n) {
    const int size = 256;
    Surface s = makeSurface(size, size);
    Pen cr(s);
    double t = double(i) / (n - 1), c = size / 2.0;
    // The seed is the same in each frame, so ball k gets the same angle, speed and size factor and
    // appears to fly along one line. An extra draw inside the loop would reshuffle the balls after
    // it.
    Rng rng(7u);
    double fade = 1 - t;
    // Smoke ring that grows and thins, fire balls thrown out, a white-hot core that shrinks.
    cairo_arc(cr, c, c, size * (0.18 + 0.28 * t), 0, 2 * M_PI);
    setColor(cr, Rgb(0.25, 0.18, 0.15, 0.35 * fade));
    cairo_set_line_width(cr, size * 0.1 * fade + 2);
    cairo_stroke(cr);
    glow(cr, c, c, size * 0.5 * (0.5 + 0.5 * t), Rgb(1, 0.45, 0.05, 0.85 * fade));
    for (int k = 0; k < 16; ++k) {
        double a = k * 2 * M_PI / 16 + rng.range(-0.2, 0.2);
        double speed = rng.range(0.55, 1.0);
        // The square root makes the balls start fast and slow down: at t = 1/9 they have already
        // covered a third of their way.
        double d = size * 0.42 * std::sqrt(t) * speed;
        double r = size * 0.1 * (1 - t * 0.75) * rng.range(0.7, 1.2);
        double x = c + d * std::cos(a), y = c + d * std::sin(a);
        glow(cr, x, y, r * 1.8, Rgb(1, 0.35 + 0.5 * fade, 0.05, fade));
        cairo_arc(cr, x, y, r * 0.45, 0, 2 * M_PI);
        setColor(cr, Rgb(1, 0.95, 0.7, fade));
        cairo_fill(cr);
    }
    star(cr, c, c, size * 0.45 * (1 - t * 0.5), size * 0.08, 8, t);
    setColor(cr, Rgb(1, 0.9, 0.5, 0.6 * fade));
    cairo_fill(cr);
    glow(cr, c, c, size * 0.25 * (1 - t * 0.6), Rgb(1, 1, 0.92, fade));
    return s;
}

// Full-screen bomb: a shock wave with a white core, growing and pulsing over eight frames.
Surface bombFrame(int i) {
    const int size = 600;
    Surface s = makeSurface(size, size);
    Pen cr(s);
    double c = size / 2.0, t = (i + 1) / 8.0;
    glow(cr, c, c, c, Rgb(1, 0.45, 0.1, 0.85));
    // Spikes of light turning with the frames.
    for (int k = 0; k < 16; ++k) {
        // Even spikes reach 285 pixels and odd ones 210. The 16 wedges gather in one path and are
        // filled once, so a single gradient centred on the bomb fades them all towards the rim.
        double a = k * 2 * M_PI / 16 + i * 0.09;
        double len = c * (k % 2 ? 0.7 : 0.95);
        cairo_move_to(cr, c, c);
        cairo_line_to(cr, c + len * std::cos(a - 0.05), c + len * std::sin(a - 0.05));
        cairo_line_to(cr, c + len * std::cos(a + 0.05), c + len * std::sin(a + 0.05));
        cairo_close_path(cr);
    }
    radial(cr, c, c, 0, c, Rgb(1, 1, 0.85, 0.9), Rgb(1, 0.6, 0.2, 0));
    cairo_fill(cr);
    for (int ring = 0; ring < 3; ++ring) {
        // The rings follow each other a third apart and wrap to the centre through fmod: frame 0
        // gives the fractions 0.125, 0.458 and 0.792. The factor 0.95 keeps r below c, so the
        // alpha and line width below stay positive.
        double r = c * std::fmod(t + ring / 3.0, 1.0) * 0.95;
        cairo_arc(cr, c, c, r, 0, 2 * M_PI);
        setColor(cr, Rgb(1, 0.95, 0.7, 0.8 * (1 - r / c)));
        cairo_set_line_width(cr, 22 * (1 - r / c) + 2);
        cairo_stroke(cr);
    }
    // The seed changes with the frame, so these sparks jump to new places instead of travelling
    // outwards.
    Rng rng(40u + unsigned(i));
    for (int k = 0; k < 24; ++k) {
        double a = rng.range(0, 2 * M_PI), d = rng.range(0.15, 0.85) * c;
        double x = c + d * std::cos(a), y = c + d * std::sin(a);
        glow(cr, x, y, rng.range(24, 54), Rgb(1, rng.range(0.35, 0.75), 0.05, 0.9));
        cairo_arc(cr, x, y, 6, 0, 2 * M_PI);
        setColor(cr, Rgb(1, 1, 0.8, 0.9));
        cairo_fill(cr);
    }
    glow(cr, c, c, c * (0.42 + 0.06 * std::sin(i * 1.3)), Rgb(1, 1, 0.95, 1));
    return s;
}

// The laser beam points up from the middle of the sprite, where the body starts.
Surface laserFrame(int i) {
    const int w = 110, h = 1100;
    Surface s = makeSurface(w, h);
    Pen cr(s);
    // The beam fills only the upper 550 rows. The lower half stays empty apart from the glow at
    // the root, so the beam starts at the picture's centre.
    double cx = w / 2.0, base = h / 2.0;
    // i counts from 1 here: the pulse is 1, 0.93 and 0.86, so the beam narrows over three frames.
    double pulse = 1 - 0.07 * (i - 1);
    for (int layer = 0; layer < 3; ++layer) {
        // Widths at full pulse are about 95, 62 and 29 pixels. Going from wide to narrow puts the
        // white core on top of the coloured layers.
        double bw = (w * 0.86 - layer * w * 0.3) * pulse;
        cairo_rectangle(cr, cx - bw / 2, 0, bw, base);
        cairo_pattern_t* g = cairo_pattern_create_linear(cx - bw / 2, 0, cx + bw / 2, 0);
        Rgb col = layer == 0   ? Rgb(1, 0.25, 0.6, 0.45)
                  : layer == 1 ? Rgb(1, 0.6, 0.85, 0.8)
                               : Rgb(1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(g, 0, col.r, col.g, col.b, 0);
        cairo_pattern_add_color_stop_rgba(g, 0.5, col.r, col.g, col.b, col.a);
        cairo_pattern_add_color_stop_rgba(g, 1, col.r, col.g, col.b, 0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    Rng rng(90u + unsigned(i));
    for (int k = 0; k < 30; ++k) {
        double y = rng.range(0, base), x = cx + rng.range(-w * 0.3, w * 0.3);
        star(cr, x, y, rng.range(3, 7), 1, 4, 0);
        setColor(cr, Rgb(1, 0.9, 1, 0.9));
        cairo_fill(cr);
    }
    glow(cr, cx, base, w * 0.5, Rgb(1, 0.7, 0.9, 1));
    return s;
}

Surface frostOverlay() {
    // Drawn at screen size (the design is laid out on a quarter-size grid): the game stretches it over
    // the window, and a small picture stretched fourfold shows its pixels in the snowflakes.
    const int w = 284, h = 180, k = 4;
    Surface s = makeSurface(w * k, h * k);
    Pen cr(s);
    cairo_scale(cr, k, k);
    // Frost creeping in from the edges; the middle stays clear so play remains visible.
    cairo_pattern_t* v = cairo_pattern_create_radial(w / 2.0, h / 2.0, h * 0.25, w / 2.0, h / 2.0, w * 0.62);
    // In grid units the gradient starts 45 from the middle and ends at 176, just past the corners
    // at 168. The corners get nearly the full 0.75 alpha, while the middle of the top edge, 90
    // out, gets about 0.05.
    cairo_pattern_add_color_stop_rgba(v, 0, 0.5, 0.85, 1, 0);
    cairo_pattern_add_color_stop_rgba(v, 0.65, 0.3, 0.6, 0.9, 0.1);
    cairo_pattern_add_color_stop_rgba(v, 1, 0.7, 0.9, 1, 0.75);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
    Rng rng(5);
    for (int i = 0; i < 26; ++i) {
        double x, y;
        if (i % 2) {
            x = rng.range(0, w);
            y = rng.uniform() < 0.5 ? rng.range(0, 22) : rng.range(h - 22, h);
        } else {
            x = rng.uniform() < 0.5 ? rng.range(0, 26) : rng.range(w - 26, w);
            y = rng.range(0, h);
        }
        cairo_save(cr);
        icons::snowflake(cr, x, y, rng.range(5, 11));
        cairo_restore(cr);
    }
    return s;
}

// The countdown dial of both the freeze and frenzy: a stopwatch face, so it suits either (a snowflake
// here would freeze the frenzy too). The ring timer runs around its rim.
Surface countdownDial() {
    Surface s = makeSurface(130, 130);
    Pen cr(s);
    roundRect(cr, 56, 0, 18, 12, 3);
    linearV(cr, 0, 12, Rgb::hex(0xfff0a0), Rgb::hex(0xc08010));
    cairo_fill(cr);
    cairo_arc(cr, 65, 67, 58, 0, 2 * M_PI);
    radial(cr, 55, 52, 5, 64, Rgb::hex(0x9ae6ff), Rgb::hex(0x0a4a8a));
    cairo_fill_preserve(cr);
    setColor(cr, Rgb::hex(0xe8fbff));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 12; ++i) {
        // Angle 0 is twelve o'clock and grows clockwise, hence sine for x and minus cosine for y.
        // Every third tick is longer: i = 3 runs from x = 99 to x = 111.
        const double a = i * M_PI / 6, r0 = (i % 3) ? 40 : 34;
        cairo_move_to(cr, 65 + r0 * std::sin(a), 67 - r0 * std::cos(a));
        cairo_line_to(cr, 65 + 46 * std::sin(a), 67 - 46 * std::cos(a));
    }
    setColor(cr, Rgb(1, 1, 1, 0.85));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, 65, 67);
    cairo_line_to(cr, 65, 30);
    cairo_move_to(cr, 65, 67);
    cairo_line_to(cr, 88, 78);
    setColor(cr, Rgb::hex(0xffd45a));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_arc(cr, 65, 67, 6, 0, 2 * M_PI);
    setColor(cr, Rgb::hex(0xffffff));
    cairo_fill(cr);
    return s;
}

Surface progressRing() {
    Surface s = makeSurface(130, 130);
    Pen cr(s);
    // This stroke covers radii 51 to 61, inside the 65 available. Stroking clears the path, so the
    // arc is laid again for the thin white line.
    cairo_arc(cr, 65, 65, 56, 0, 2 * M_PI);
    setColor(cr, Rgb::hex(0x7af0ff, 0.85));
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    cairo_arc(cr, 65, 65, 56, 0, 2 * M_PI);
    setColor(cr, Rgb(1, 1, 1, 0.9));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    return s;
}

Surface messageBanner() {
    Surface s = makeSurface(520, 96);
    Pen cr(s);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 520, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.02, 0.1, 0.25, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.2, 0.02, 0.12, 0.3, 0.85);
    cairo_pattern_add_color_stop_rgba(g, 0.8, 0.02, 0.12, 0.3, 0.85);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.02, 0.1, 0.25, 0);
    cairo_rectangle(cr, 0, 10, 520, 76);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    for (double y : {10.0, 84.0}) {
        cairo_pattern_t* l = cairo_pattern_create_linear(0, 0, 520, 0);
        cairo_pattern_add_color_stop_rgba(l, 0, 1, 0.8, 0.3, 0);
        cairo_pattern_add_color_stop_rgba(l, 0.5, 1, 0.85, 0.35, 1);
        cairo_pattern_add_color_stop_rgba(l, 1, 1, 0.8, 0.3, 0);
        cairo_rectangle(cr, 0, y, 520, 2.5);
        cairo_set_source(cr, l);
        cairo_fill(cr);
        cairo_pattern_destroy(l);
    }
    return s;
}

} // namespace

void generateEffects(Art& art) {
    char name[48];
    // Coins and bomb share this loop because both have eight frames. Coin names count from 1, bomb
    // names from 0, giving 00000.png to 00007.png.
    for (int i = 0; i < 8; ++i) {
        std::snprintf(name, sizeof name, "efc_gold_%02d.png", i + 1);
        art.addFrame("animation/efc_gold_silver", name, coinFrame(i, false));
        std::snprintf(name, sizeof name, "efc_silver_%02d.png", i + 1);
        art.addFrame("animation/efc_gold_silver", name, coinFrame(i, true));
        std::snprintf(name, sizeof name, "000%02d.png", i);
        art.addFrame("frames/EnergyBullet", name, bombFrame(i));
    }
    // The count passed to explosionFrame has to match the loop bound, or the last frame would not
    // end at t = 1.
    for (int i = 0; i < 10; ++i) {
        std::snprintf(name, sizeof name, "explosion_%02d.png", i + 1);
        art.addFrame("animation/explosion", name, explosionFrame(i, 10));
    }
    for (int i = 1; i <= 3; ++i) {
        std::snprintf(name, sizeof name, "laser%02d.png", i);
        art.addFrame("frames/EnergyBullet", name, laserFrame(i));
    }

    art.addFile("image/game/efc_yellow.png", rayBurst(420, Rgb::hex(0xffe060, 0.85), 18, 0.4));
    art.addFile("image/game/bd-01.png", frostOverlay());
    art.addFile("image/game/efc_dingpin.png", countdownDial());
    art.addFile("image/game/lab_jindutiao.png", progressRing());
    art.addFile("image/game/lab_wanjiadingping.png", messageBanner());
    art.addFile("image/game/efc_cutscenes.png", bannerText("FISH TIDE INCOMING!", 64, Rgb::hex(0xfffbd0),
                                                           Rgb::hex(0xffa010), Rgb::hex(0x7a1a00)));

    // Celebrations by catch size, and the level-up title.
    auto celebrate = [&](const char* file, const char* text, unsigned top, unsigned bottom,
                         unsigned outline) {
        addImageAndFrame(art, file, bannerText(text, 72, Rgb::hex(top), Rgb::hex(bottom), Rgb::hex(outline)));
    };
    celebrate("text_niZhenBang.png", "GREAT!", 0xfffbd0, 0xffb000, 0x7a2a00);
    celebrate("text_taiXiLi.png", "AWESOME!", 0xffe8ff, 0xff50c0, 0x5a0040);
    celebrate("text_niTianLa.png", "INCREDIBLE!", 0xe8ffff, 0x30c0ff, 0x002a6a);
    celebrate("text_shenJILa.png", "LEVEL UP!", 0xf0ffd0, 0x50e040, 0x0a4a00);
}

} // namespace artgen
