#pragma once
// Small drawing kit shared by every art family: surfaces, colours, shapes, gradients and text.
#include "Geometry.h"

#include <cairo.h>

#include <memory>
#include <string>

namespace artgen {

using Surface = std::shared_ptr<cairo_surface_t>;

struct Rgb {
    double r = 0, g = 0, b = 0, a = 1;
    Rgb() = default;
    Rgb(double r_, double g_, double b_, double a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static Rgb hex(unsigned v, double a = 1) {
        return Rgb(((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0, a);
    }
    Rgb lighter(double f) const { return Rgb(r + (1 - r) * f, g + (1 - g) * f, b + (1 - b) * f, a); }
    Rgb darker(double f) const { return Rgb(r * (1 - f), g * (1 - f), b * (1 - f), a); }
    Rgb alpha(double na) const { return Rgb(r, g, b, na); }
    Rgb mix(const Rgb& o, double t) const {
        return Rgb(r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t);
    }
};

Surface makeSurface(int w, int h);
int surfaceWidth(const Surface& s);
int surfaceHeight(const Surface& s);

// A cairo context that is destroyed with its scope.
class Pen {
public:
    explicit Pen(const Surface& s) : m_cr(cairo_create(s.get())) {}
    ~Pen() { cairo_destroy(m_cr); }
    Pen(const Pen&) = delete;
    Pen& operator=(const Pen&) = delete;
    operator cairo_t*() const { return m_cr; }

private:
    cairo_t* m_cr;
};

void setColor(cairo_t* cr, const Rgb& c);
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void linearV(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom);
void linearV3(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& mid, const Rgb& bottom);
// Across x: dark edges and a light band at midAt, the look of a rounded metal part.
void linearH3(cairo_t* cr, double x0, double x1, const Rgb& left, const Rgb& mid, const Rgb& right,
              double midAt);
void radial(cairo_t* cr, double cx, double cy, double r0, double r1, const Rgb& inner, const Rgb& outer);
void star(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points, double rotation);
// Soft round glow: additive-looking light falling off to transparent.
void glow(cairo_t* cr, double cx, double cy, double r, const Rgb& c);
// A closed smooth outline through the midpoints of a ring of points (each point pulls the curve
// towards it): blobs, coastlines. Starts a new sub-path and closes it.
void smoothLoop(cairo_t* cr, const Poly& ring);

enum class FontId { Sans, SansBold, SerifBold, Cjk };

// Text helpers; the font faces are loaded once from the system's font files.
void setFont(cairo_t* cr, FontId font, double size);
double textWidth(cairo_t* cr, const std::string& text);
// Draws text centred on (cx, cy) with an optional outline and a vertical gradient fill.
void drawLabel(cairo_t* cr, const std::string& text, FontId font, double size, double cx, double cy,
               const Rgb& top, const Rgb& bottom, const Rgb& outline, double outlineWidth);
void releaseFonts();

Surface scaled(const Surface& src, double scale);
bool savePng(const Surface& s, const std::string& path);
bool saveJpg(const Surface& s, const std::string& path, int quality);

// Deterministic random numbers so every run writes the same bytes.
class Rng {
public:
    explicit Rng(unsigned seed) : m_state(seed * 2654435761u + 12345u) {}
    unsigned next() {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    double uniform() { return (next() & 0xFFFFFF) / double(0x1000000); }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

private:
    unsigned m_state;
};

} // namespace artgen
