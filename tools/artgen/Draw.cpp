/*
 * Implements the drawing kit on cairo: surfaces, paths, gradients, text, scaling and saving. The
 * shape helpers only add a path and the gradient helpers only set the current source, so a caller
 * combines one of each and then fills or strokes; glow and drawLabel paint by themselves. Text
 * goes through setFont, which takes its face from a cache shared by the process and guarded by a
 * mutex, until releaseFonts empties it.
 */
#include "Draw.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <mutex>

namespace artgen {

// Sizes below 1 become 1. The new image is fully transparent, and the shared pointer calls
// cairo_surface_destroy when its last owner goes.
Surface makeSurface(int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w < 1 ? 1 : w, h < 1 ? 1 : h);
    return Surface(s, cairo_surface_destroy);
}

int surfaceWidth(const Surface& s) { return cairo_image_surface_get_width(s.get()); }
int surfaceHeight(const Surface& s) { return cairo_image_surface_get_height(s.get()); }

void setColor(cairo_t* cr, const Rgb& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side, or the corner arcs would overlap: a 30 by 10 box
    // asked for radius 8 gets 5.
    r = std::min(r, std::min(w, h) / 2);
    // Keeps cairo from joining the first arc to an earlier point of the path. The straight sides
    // need no calls, since cairo_arc draws a line from the current point to its own start.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

static void addStop(cairo_pattern_t* p, double at, const Rgb& c) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a);
}

// y0 and y1 are positions in the drawing, not relative to the shape, so they should match the
// shape's top and bottom; beyond them the end colours continue.
void linearV(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    addStop(p, 0, top);
    addStop(p, 1, bottom);
    cairo_set_source(cr, p);
    // The context holds its own reference to the source, so ours can be dropped at once.
    cairo_pattern_destroy(p);
}

void linearV3(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& mid, const Rgb& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    addStop(p, 0, top);
    addStop(p, 0.5, mid);
    addStop(p, 1, bottom);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void linearH3(cairo_t* cr, double x0, double x1, const Rgb& left, const Rgb& mid, const Rgb& right,
              double midAt) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
    addStop(p, 0, left);
    addStop(p, midAt, mid);
    addStop(p, 1, right);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

// Up to r0 the inner colour is solid and past r1 the outer one continues. Placing the centre up
// and left of the shape's own centre makes a disc look like a lit ball.
void radial(cairo_t* cr, double cx, double cy, double r0, double r1, const Rgb& inner, const Rgb& outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
    addStop(p, 0, inner);
    addStop(p, 1, outer);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void star(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points, double rotation) {
    for (int i = 0; i < points * 2; ++i) {
        double r = (i % 2) ? rInner : rOuter;
        // Taking off a quarter turn puts the first outer point straight up at rotation 0. Five
        // points make ten corners 36 degrees apart, alternating between the two radii.
        double a = rotation + i * M_PI / points - M_PI / 2;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// The ring must not be empty. Every curve runs from one edge midpoint to the next with the ring
// point as both control points. Neighbouring curves therefore meet along the same edge direction,
// without a corner, and the last one ends at the start.
void smoothLoop(cairo_t* cr, const Poly& ring) {
    V start = (ring[0] + ring.back()) * 0.5;
    cairo_move_to(cr, start.x, start.y);
    for (size_t k = 0; k < ring.size(); ++k) {
        V m = (ring[k] + ring[(k + 1) % ring.size()]) * 0.5;
        cairo_curve_to(cr, ring[k].x, ring[k].y, ring[k].x, ring[k].y, m.x, m.y);
    }
    cairo_close_path(cr);
}

void glow(cairo_t* cr, double cx, double cy, double r, const Rgb& c) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    addStop(p, 0, c);
    // Drops to 45 percent of the opacity at about a third of the radius, giving a bright core and
    // a long faint edge.
    addStop(p, 0.35, c.alpha(c.a * 0.45));
    addStop(p, 1, c.alpha(0));
    cairo_set_source(cr, p);
    // The circle joins whatever path is pending and is filled with it, so call glow with an empty
    // path. It also leaves its gradient as the source.
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

namespace {

// Both arrays are indexed by the FontId value, so their size has to follow that enum. A null entry
// in faces means that font has not been asked for yet.
struct FontSet {
    FT_Library lib = nullptr;
    cairo_font_face_t* faces[4] = {nullptr, nullptr, nullptr, nullptr};
    FT_Face ft[4] = {nullptr, nullptr, nullptr, nullptr};
};

std::mutex g_fontMutex;
FontSet* g_fonts = nullptr;

const char* fontFile(FontId id) {
    switch (id) {
    case FontId::Sans:
        return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    case FontId::SansBold:
        return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    case FontId::SerifBold:
        return "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
    case FontId::Cjk:
        return "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    }
    return "";
}

// Opens each font on first use and keeps it. The lock covers the whole lookup, so two threads
// cannot both create the set or the same face. The cache keeps ownership: callers must not destroy
// the result.
cairo_font_face_t* face(FontId id) {
    std::lock_guard<std::mutex> lock(g_fontMutex);
    if (!g_fonts) {
        g_fonts = new FontSet;
        FT_Init_FreeType(&g_fonts->lib);
    }
    int i = int(id);
    if (!g_fonts->faces[i]) {
        if (FT_New_Face(g_fonts->lib, fontFile(id), 0, &g_fonts->ft[i]) != 0) {
            std::fprintf(stderr, "artgen: cannot open font %s, using the toy font\n", fontFile(id));
            // The substitute is stored like a real face, so the failed open and its message happen
            // once per font and not on each label.
            g_fonts->faces[i] =
                cairo_toy_font_face_create("sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        } else {
            g_fonts->faces[i] = cairo_ft_font_face_create_for_ft_face(g_fonts->ft[i], 0);
        }
    }
    return g_fonts->faces[i];
}

} // namespace

void setFont(cairo_t* cr, FontId font, double size) {
    cairo_set_font_face(cr, face(font));
    cairo_set_font_size(cr, size);
    cairo_font_options_t* o = cairo_font_options_create();
    // Without hinting, glyph shapes and advances scale evenly with the size and are not snapped to
    // whole pixels.
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
}

// Needs setFont first. It returns the advance, not the inked width, so trailing spaces count.
double textWidth(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return e.x_advance;
}

void drawLabel(cairo_t* cr, const std::string& text, FontId font, double size, double cx, double cy,
               const Rgb& top, const Rgb& bottom, const Rgb& outline, double outlineWidth) {
    cairo_save(cr);
    setFont(cr, font, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    double x = cx - e.x_advance / 2;
    // Puts the baseline below the centre by about half a capital's height. At size 10 with cy 37
    // the baseline is 40.6 and the gradient runs from 33.1 down to it.
    double y = cy + size * 0.36;
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    if (outlineWidth > 0) {
        setColor(cr, outline);
        cairo_set_line_width(cr, outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // Stroked before the fill, which then covers the inner half of the line: an outline of
        // width 2 shows as 1 around the letters.
        cairo_stroke_preserve(cr);
    }
    linearV(cr, y - size * 0.75, y, top, bottom);
    cairo_fill(cr);
    cairo_restore(cr);
}

void releaseFonts() {
    std::lock_guard<std::mutex> lock(g_fontMutex);
    if (!g_fonts)
        return;
    for (int i = 0; i < 4; ++i) {
        if (g_fonts->faces[i])
            cairo_font_face_destroy(g_fonts->faces[i]);
    }
    // FT faces stay alive until cairo drops its last reference; freeing the library here is safe
    // only at exit, which is the only place this is called.
    delete g_fonts;
    // With the pointer cleared, a second call does nothing and a later face lookup would build a
    // new set.
    g_fonts = nullptr;
}

Surface scaled(const Surface& src, double scale) {
    // Rounds to the nearest pixel but never to 0: a width of 75 at scale 0.5 becomes 38.
    int w = std::max(1, int(std::lround(surfaceWidth(src) * scale)));
    int h = std::max(1, int(std::lround(surfaceHeight(src) * scale)));
    Surface out = makeSurface(w, h);
    Pen cr(out);
    // Must come before the source is set, because cairo ties a source to the scale in force at
    // that moment.
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, src.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    return out;
}

bool savePng(const Surface& s, const std::string& path) {
    // Makes sure pending drawing has reached the pixels before they are read.
    cairo_surface_flush(s.get());
    return cairo_surface_write_to_png(s.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool saveJpg(const Surface& s, const std::string& path, int quality) {
    cairo_surface_flush(s.get());
    // Cairo's ARGB32 is a native-endian 32-bit word per pixel, the same layout as SDL's ARGB8888.
    SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormatFrom(
        cairo_image_surface_get_data(s.get()), surfaceWidth(s), surfaceHeight(s), 32,
        cairo_image_surface_get_stride(s.get()), SDL_PIXELFORMAT_ARGB8888);
    // The SDL surface only borrows cairo's pixels, using cairo's stride for the row length.
    // Freeing it leaves them alone, and s has to stay alive until the file is written.
    if (!sdl)
        return false;
    bool ok = IMG_SaveJPG(sdl, path.c_str(), quality) == 0;
    SDL_FreeSurface(sdl);
    return ok;
}

} // namespace artgen
