#pragma once
// Building blocks of the interface art: glossy buttons, round icon buttons, plates, banner text
// and the small pictograms drawn on them.
#include "Draw.h"
#include "Geometry.h"

#include <functional>
#include <string>

namespace artgen {

// Draws a pictogram centred on (cx, cy) fitting a circle of radius r.
using Icon = std::function<void(cairo_t*, double cx, double cy, double r)>;

Surface glossyButton(int w, int h, const Rgb& base, const std::string& label, double fontSize, bool pressed,
                     const Icon& icon = nullptr);
Surface roundButton(int size, const Rgb& base, const Icon& icon, const std::string& label, bool pressed);
Surface bannerText(const std::string& text, double size, const Rgb& top, const Rgb& bottom,
                   const Rgb& outline, FontId font = FontId::SansBold);
// A framed plate; with a small size it serves as a nine-patch whose centre is plain.
Surface plate(int w, int h, const Rgb& fill, const Rgb& rim, double radius);
// Light rays from the centre; each ray covers widthShare of its slice of the circle.
Surface rayBurst(int size, const Rgb& c, int rays, double widthShare);
void coinShape(cairo_t* cr, double cx, double cy, double r, double squash, bool silver);

namespace icons {
void lightning(cairo_t* cr, double cx, double cy, double r);
void bomb(cairo_t* cr, double cx, double cy, double r);
void flame(cairo_t* cr, double cx, double cy, double r);
void snowflake(cairo_t* cr, double cx, double cy, double r);
void gear(cairo_t* cr, double cx, double cy, double r);
void coins(cairo_t* cr, double cx, double cy, double r);
void fishSchool(cairo_t* cr, double cx, double cy, double r);
void plus(cairo_t* cr, double cx, double cy, double r);
void speaker(cairo_t* cr, double cx, double cy, double r, bool on);
void play(cairo_t* cr, double cx, double cy, double r);
void house(cairo_t* cr, double cx, double cy, double r);
void cross(cairo_t* cr, double cx, double cy, double r);
void gift(cairo_t* cr, double cx, double cy, double r);
void grid(cairo_t* cr, double cx, double cy, double r);
} // namespace icons

} // namespace artgen
