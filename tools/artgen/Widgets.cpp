/*
 * Draws the reusable pieces of the interface: two kinds of button, banner text, plates, ray
 * bursts, coins and pictograms. The functions that return a Surface make it, open a Pen on it and
 * paint from back to front; coinShape and the icons instead draw on a cairo context the caller
 * already has. The buttons call an icon through the Icon type with a centre and radius worked out
 * from their own size, so icons scale with the button. Icons leave colour, line width and
 * sometimes line cap changed on the context, so whatever is drawn next must set its own.
 */
#include "Widgets.h"

namespace artgen {

// The normal and pressed looks have the same outer size, so one can replace the other in place.
// Pressing darkens the base colour, moves face, icon and label down by 2 pixels and drops the
// gloss.
Surface glossyButton(int w, int h, const Rgb& base, const std::string& label, double fontSize, bool pressed,
                     const Icon& icon) {
    Surface s = makeSurface(w, h);
    Pen cr(s);
    double r = h * 0.42, sink = pressed ? 2 : 0;
    Rgb b = pressed ? base.darker(0.22) : base;
    // Drop edge under the face; a pressed button sits lower on it.
    roundRect(cr, 1, 3, w - 2, h - 4, r);
    // The edge reaches down to h - 1. The face ends at h - 4, or at h - 2 when pressed, so the
    // visible strip shrinks from 3 pixels to 1 before the outline is added, which is what makes
    // the button look pushed in.
    setColor(cr, b.darker(0.55));
    cairo_fill(cr);
    roundRect(cr, 1, 1 + sink, w - 2, h - 5, r);
    linearV3(cr, 1 + sink, h - 4 + sink, b.lighter(0.35), b, b.darker(0.2));
    cairo_fill_preserve(cr);
    setColor(cr, b.darker(0.6));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    if (!pressed) {
        roundRect(cr, 5, 3 + sink, w - 10, (h - 6) * 0.45, r * 0.8);
        linearV(cr, 3, h * 0.5, Rgb(1, 1, 1, 0.55), Rgb(1, 1, 1, 0.08));
        cairo_fill(cr);
    }
    double tx = w / 2.0, room = w - 16;
    // An Icon left at its nullptr default is empty and tests false; calling it would throw. With
    // an icon, the label is centred in the space to its right: at 204 x 64 the icon spans x = 16
    // to 54.4, and the label gets 57.6 to 196, so tx is 126.8 and room is 138.4.
    if (icon) {
        icon(cr, h * 0.55, h / 2.0 - 1 + sink, h * 0.3);
        double left = h * 0.9;
        tx = (left + w - 8) / 2.0;
        room = w - 8 - left;
    }
    if (!label.empty()) {
        setFont(cr, FontId::SansBold, fontSize);
        double size = fontSize;
        // The label loses a point at a time until it fits. The loop gives up once the size is 8 or
        // less, so a very long label is drawn wider than its room. The font must be set again at
        // each step because the width is measured with the context's current font.
        while (size > 8 && textWidth(cr, label) > room) {
            size -= 1;
            setFont(cr, FontId::SansBold, size);
        }
        // The outline takes its width from the reduced size, so a shrunken label does not get
        // clogged by a stroke meant for larger letters.
        drawLabel(cr, label, FontId::SansBold, size, tx, h / 2.0 - 2 + sink, Rgb(1, 1, 1), Rgb::hex(0xfff3c4),
                  b.darker(0.65), size * 0.22);
    }
    return s;
}

// Layers a shadow, a gold rim, the coloured face, the icon, a glare and the label. Their sizes
// derive from size, apart from a 3-pixel margin, which leaves space for the shadow and the pressed
// shift.
Surface roundButton(int size, const Rgb& base, const Icon& icon, const std::string& label, bool pressed) {
    Surface s = makeSurface(size, size);
    Pen cr(s);
    double c = size / 2.0, r = size / 2.0 - 3, sink = pressed ? 2 : 0;
    Rgb b = pressed ? base.darker(0.25) : base;
    // The shadow sits 2 pixels below the centre. A pressed rim moves down by the same 2 pixels and
    // covers it completely, so the button seems to touch the surface; changing sink alone would
    // break that match.
    cairo_arc(cr, c, c + 2, r, 0, 2 * M_PI);
    setColor(cr, Rgb(0, 0, 0, 0.35));
    cairo_fill(cr);
    // Gold rim around a coloured face.
    cairo_arc(cr, c, c + sink, r, 0, 2 * M_PI);
    linearV(cr, 0, size, Rgb::hex(0xfff0a0), Rgb::hex(0xb86e00));
    cairo_fill(cr);
    cairo_arc(cr, c, c + sink, r * 0.86, 0, 2 * M_PI);
    radial(cr, c - r * 0.3, c - r * 0.4 + sink, r * 0.1, r * 1.1, b.lighter(0.45), b.darker(0.35));
    cairo_fill(cr);
    // A label needs space below, so the icon moves up and shrinks: on an 88-pixel button r is 41
    // and the icon radius is about 18.5 with a label and 22.6 without.
    if (icon)
        icon(cr, c, c - (label.empty() ? 0 : r * 0.12) + sink, r * (label.empty() ? 0.55 : 0.45));
    if (!pressed) {
        // The vertical scale flattens a circle into an ellipse. It acts on positions too, so y is
        // divided by 0.55 first: at size 88 the centre is given as about 46.5 and lands at 25.6.
        // The glare falls over the icon, and the restore keeps the label from being flattened.
        cairo_save(cr);
        cairo_scale(cr, 1, 0.55);
        cairo_arc(cr, c, (c - r * 0.45) / 0.55, r * 0.62, 0, 2 * M_PI);
        radial(cr, c, (c - r * 0.6) / 0.55, 0, r * 0.7, Rgb(1, 1, 1, 0.45), Rgb(1, 1, 1, 0.02));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    if (!label.empty()) {
        // The starting size follows the button, about 15 points at 88 pixels, and drops by half
        // points until the label fits within 90 percent of the width. As in glossyButton, the
        // lower limit ends the search even if the label is still too wide.
        double fs = size * 0.17;
        setFont(cr, FontId::SansBold, fs);
        while (fs > 7 && textWidth(cr, label) > size * 0.9) {
            fs -= 0.5;
            setFont(cr, FontId::SansBold, fs);
        }
        drawLabel(cr, label, FontId::SansBold, fs, c, c + r * 0.58 + sink, Rgb(1, 1, 1), Rgb::hex(0xffe070),
                  Rgb(0, 0, 0, 0.85), fs * 0.3);
    }
    return s;
}

Surface bannerText(const std::string& text, double size, const Rgb& top, const Rgb& bottom,
                   const Rgb& outline, FontId font) {
    // The surface has to be sized from the text, but measuring text needs a context, so a tiny
    // throwaway surface provides one. Nothing is drawn on it.
    Surface probe = makeSurface(4, 4);
    double w;
    {
        Pen cr(probe);
        setFont(cr, font, size);
        w = textWidth(cr, text);
    }
    // Leaves a margin for the outline and the shifted shadow. At size 36 the padding is 12 + 4 =
    // 16, so the surface is the text width plus 32 wide and 48 + 16 = 64 high.
    int pad = int(size * 0.35) + 4;
    Surface s = makeSurface(int(w) + pad * 2, int(size * 1.35) + pad);
    Pen cr(s);
    double cx = surfaceWidth(s) / 2.0, cy = surfaceHeight(s) / 2.0;
    // A dark under-stroke first, then the coloured outline, then the gradient face.
    drawLabel(cr, text, font, size, cx + 2, cy + 3, Rgb(0, 0, 0, 0.5), Rgb(0, 0, 0, 0.5), Rgb(0, 0, 0, 0.5),
              size * 0.3);
    drawLabel(cr, text, font, size, cx, cy, top, bottom, outline, size * 0.24);
    // A white glint along the top of the letters.
    cairo_save(cr);
    // cairo_text_path uses the context's current font and starts at the current point, so the font
    // and the baseline position are both set first. Starting at cx - w / 2 puts the glint's
    // letters over the centred label.
    setFont(cr, font, size);
    cairo_move_to(cr, cx - w / 2, cy + size * 0.36);
    cairo_text_path(cr, text.c_str());
    // Clipping turns the letters into a stencil, so the rectangle tints only the part of them
    // inside its band. At size 36 the band runs from y = 14 to about 24, with the baseline near
    // 45. The restore lifts the clip.
    cairo_clip(cr);
    cairo_rectangle(cr, 0, cy - size * 0.5, surfaceWidth(s), size * 0.28);
    setColor(cr, Rgb(1, 1, 1, 0.35));
    cairo_fill(cr);
    cairo_restore(cr);
    return s;
}

// The inner shape is inset by 6 on each side, so w and h must be above 12. The highlight line goes
// at 3, between the outer edge and the fill.
Surface plate(int w, int h, const Rgb& fill, const Rgb& rim, double radius) {
    Surface s = makeSurface(w, h);
    Pen cr(s);
    // This fills the whole shape, not just a ring. A translucent fill therefore blends with the
    // rim gradient beneath it: at 0.92, the remaining 0.08 comes from the rim colours.
    roundRect(cr, 1, 1, w - 2, h - 2, radius);
    linearV(cr, 0, h, rim.lighter(0.4), rim.darker(0.3));
    cairo_fill(cr);
    roundRect(cr, 6, 6, w - 12, h - 12, radius * 0.7);
    setColor(cr, fill);
    cairo_fill_preserve(cr);
    setColor(cr, rim.darker(0.5));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    roundRect(cr, 3, 3, w - 6, h - 6, radius * 0.85);
    setColor(cr, Rgb(1, 1, 1, 0.35));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    return s;
}

Surface rayBurst(int size, const Rgb& c, int rays, double widthShare) {
    Surface s = makeSurface(size, size);
    Pen cr(s);
    // half is half a ray's angle. With 16 rays and a share of 0.45, each slice is 22.5 degrees and
    // each ray about 10.1 degrees, leaving the rest as a gap. A share of 1 would make neighbouring
    // rays touch.
    double r = size / 2.0, half = M_PI / rays * widthShare;
    for (int i = 0; i < rays; ++i) {
        double a = i * 2 * M_PI / rays;
        cairo_move_to(cr, r, r);
        cairo_arc(cr, r, r, r, a - half, a + half);
        cairo_close_path(cr);
    }
    // All the wedges are in one path and are filled once with a gradient that reaches zero alpha
    // at radius r, so the rays fade out instead of ending in a hard arc.
    radial(cr, r, r, 0, r, c, c.alpha(0));
    cairo_fill(cr);
    glow(cr, r, r, r * 0.6, c.lighter(0.5).alpha(0.8));
    return s;
}

// Draws a coin turned about its upright axis: squash is the share of full width that shows, and
// its sign is ignored. r must be above zero because the scale divides by it. The context's
// transform is put back at the end, so several coins can be drawn in a row.
void coinShape(cairo_t* cr, double cx, double cy, double r, double squash, bool silver) {
    Rgb light = silver ? Rgb::hex(0xffffff) : Rgb::hex(0xfff4a8);
    Rgb mid = silver ? Rgb::hex(0xc9d2dc) : Rgb::hex(0xffc21a);
    Rgb dark = silver ? Rgb::hex(0x6f7b88) : Rgb::hex(0xb06a00);
    // Never quite edge-on, so a spinning coin stays visible in every frame.
    double rx = std::max(r * 0.24, r * std::fabs(squash));
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx / r, 1);
    // Coin edge, then the face, then the raised ring and its mark.
    cairo_arc(cr, r * 0.12, 0, r, 0, 2 * M_PI);
    setColor(cr, dark);
    cairo_fill(cr);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    radial(cr, -r * 0.3, -r * 0.35, 0, r * 1.2, light, mid);
    cairo_fill_preserve(cr);
    setColor(cr, dark);
    cairo_set_line_width(cr, r * 0.1);
    cairo_stroke(cr);
    cairo_arc(cr, 0, 0, r * 0.7, 0, 2 * M_PI);
    setColor(cr, dark.alpha(0.6));
    cairo_set_line_width(cr, r * 0.08);
    cairo_stroke(cr);
    star(cr, 0, 0, r * 0.45, r * 0.2, 5, 0);
    setColor(cr, silver ? Rgb::hex(0x8a96a3) : Rgb::hex(0xd98c00));
    cairo_fill(cr);
    cairo_restore(cr);
}

namespace icons {

// Fills the path the caller has built, then outlines it in dark ink. The stroke uses the path up,
// so the context is left with none. The outline is 1.6 units wide whatever the icon's radius,
// which makes it look heavier on small icons.
static void inkFill(cairo_t* cr, const Rgb& c) {
    setColor(cr, c);
    cairo_fill_preserve(cr);
    setColor(cr, Rgb(0, 0, 0, 0.7));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
}

void lightning(cairo_t* cr, double cx, double cy, double r) {
    // The outline runs down the left side and back up the right, with a step on each side that
    // gives the zigzag. It is painted here and not through inkFill because it needs a gradient and
    // a brown outline.
    cairo_move_to(cr, cx + r * 0.25, cy - r);
    cairo_line_to(cr, cx - r * 0.55, cy + r * 0.1);
    cairo_line_to(cr, cx - r * 0.02, cy + r * 0.1);
    cairo_line_to(cr, cx - r * 0.3, cy + r);
    cairo_line_to(cr, cx + r * 0.6, cy - r * 0.2);
    cairo_line_to(cr, cx + r * 0.05, cy - r * 0.2);
    cairo_close_path(cr);
    linearV(cr, cy - r, cy + r, Rgb::hex(0xffffc0), Rgb::hex(0xffb000));
    cairo_fill_preserve(cr);
    setColor(cr, Rgb::hex(0x7a3a00));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
}

void bomb(cairo_t* cr, double cx, double cy, double r) {
    // cairo_arc joins itself to a current point with a line, so the caller's path must be empty
    // here. The body sits low and to the left to leave the upper right for the fuse.
    cairo_arc(cr, cx - r * 0.1, cy + r * 0.15, r * 0.72, 0, 2 * M_PI);
    radial(cr, cx - r * 0.35, cy - r * 0.15, 0, r * 0.9, Rgb::hex(0x6b7280), Rgb::hex(0x111418));
    cairo_fill(cr);
    cairo_rectangle(cr, cx + r * 0.2, cy - r * 0.62, r * 0.3, r * 0.3);
    setColor(cr, Rgb::hex(0x3a3f47));
    cairo_fill(cr);
    // The fuse starts at the middle of the neck's top edge, 0.35 * r right of the centre, and ends
    // beside the spark, which is painted last to cover its tip.
    cairo_move_to(cr, cx + r * 0.35, cy - r * 0.62);
    cairo_curve_to(cr, cx + r * 0.4, cy - r * 0.9, cx + r * 0.7, cy - r * 0.8, cx + r * 0.7, cy - r * 0.95);
    setColor(cr, Rgb::hex(0xd9b27a));
    cairo_set_line_width(cr, r * 0.1);
    cairo_stroke(cr);
    glow(cr, cx + r * 0.72, cy - r * 0.98, r * 0.35, Rgb(1, 0.85, 0.3, 1));
    star(cr, cx + r * 0.72, cy - r * 0.98, r * 0.22, r * 0.08, 6, 0);
    setColor(cr, Rgb(1, 1, 0.8));
    cairo_fill(cr);
}

void flame(cairo_t* cr, double cx, double cy, double r) {
    for (int i = 0; i < 2; ++i) {
        // s scales each point about the centre, so the outlined body and the paler core share one
        // contour. It climbs the left side to the main tip, dips to a lower tip on the right and
        // returns to the bottom.
        double s = i ? 0.55 : 1.0;
        cairo_move_to(cr, cx, cy + r * s);
        cairo_curve_to(cr, cx - r * 0.9 * s, cy + r * s, cx - r * 0.7 * s, cy - r * 0.2 * s, cx - r * 0.1 * s,
                       cy - r * s);
        cairo_curve_to(cr, cx, cy - r * 0.4 * s, cx + r * 0.3 * s, cy - r * 0.5 * s, cx + r * 0.35 * s,
                       cy - r * 0.7 * s);
        cairo_curve_to(cr, cx + r * 0.9 * s, cy - r * 0.1 * s, cx + r * 0.8 * s, cy + r * s, cx, cy + r * s);
        cairo_close_path(cr);
        if (i == 0) {
            linearV(cr, cy - r, cy + r, Rgb::hex(0xffe040), Rgb::hex(0xe02000));
            cairo_fill_preserve(cr);
            setColor(cr, Rgb::hex(0x701000));
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
        } else {
            cairo_translate(cr, 0, 0);
            linearV(cr, cy - r * 0.5, cy + r, Rgb::hex(0xffffff), Rgb::hex(0xffd040));
            cairo_fill(cr);
        }
    }
}

void snowflake(cairo_t* cr, double cx, double cy, double r) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The whole flake is stroked dark and wide, then light and narrow, leaving a dark border of
    // 0.065 * r on each side. Doing both strokes arm by arm would let a later arm's dark stroke
    // cut across the light ones at the centre.
    for (int pass = 0; pass < 2; ++pass) {
        setColor(cr, pass ? Rgb::hex(0xf4fdff) : Rgb::hex(0x0d4a7a));
        cairo_set_line_width(cr, pass ? r * 0.13 : r * 0.26);
        for (int i = 0; i < 6; ++i) {
            double a = i * M_PI / 3;
            V d{std::cos(a), std::sin(a)};
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx + d.x * r, cy + d.y * r);
            // Each arm carries two pairs of twigs, at 45 and 70 percent of its length, turned 0.8
            // radians to either side. The outer pair gets to about 0.9 of the arm, so the arm's
            // tip stays the furthest point.
            for (double t : {0.45, 0.7}) {
                V p{cx + d.x * r * t, cy + d.y * r * t};
                for (int s = -1; s <= 1; s += 2) {
                    V b = rotate(d, s * 0.8);
                    cairo_move_to(cr, p.x, p.y);
                    cairo_line_to(cr, p.x + b.x * r * 0.28, p.y + b.y * r * 0.28);
                }
            }
        }
        cairo_stroke(cr);
    }
}

void gear(cairo_t* cr, double cx, double cy, double r) {
    for (int i = 0; i < 16; ++i) {
        double a = i * M_PI / 8;
        double rr = (i % 2) ? r * 0.72 : r;
        // Each of the 16 segments covers 22.5 degrees at a constant radius. One segment's end
        // angle is the next one's start, so the line between them is a straight radial step, and
        // the alternating radii give 8 teeth.
        double a0 = a - M_PI / 16, a1 = a + M_PI / 16;
        if (i == 0)
            cairo_move_to(cr, cx + rr * std::cos(a0), cy + rr * std::sin(a0));
        else
            cairo_line_to(cr, cx + rr * std::cos(a0), cy + rr * std::sin(a0));
        cairo_line_to(cr, cx + rr * std::cos(a1), cy + rr * std::sin(a1));
    }
    cairo_close_path(cr);
    // The new sub-path stops a line being drawn from the rim to the hole. The hole runs the
    // opposite way round, so under cairo's default winding rule it stays empty; a plain cairo_arc
    // here would be filled in.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, r * 0.32, 2 * M_PI, 0);
    linearV(cr, cy - r, cy + r, Rgb::hex(0xf5f7fa), Rgb::hex(0x9aa5b1));
    cairo_fill_preserve(cr);
    setColor(cr, Rgb::hex(0x2b323a));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
}

void coins(cairo_t* cr, double cx, double cy, double r) {
    // The two lower coins come first so that the upper one overlaps them both.
    coinShape(cr, cx - r * 0.35, cy + r * 0.25, r * 0.55, 1, false);
    coinShape(cr, cx + r * 0.35, cy + r * 0.3, r * 0.5, 1, false);
    coinShape(cr, cx, cy - r * 0.25, r * 0.6, 1, false);
}

void fishSchool(cairo_t* cr, double cx, double cy, double r) {
    // Each row holds a fish's horizontal offset, vertical offset and half length, all as shares of
    // r. The fish are painted in this order, so a later one covers an earlier one where they meet.
    const double at[3][3] = {{-0.35, -0.35, 0.55}, {0.3, -0.05, 0.65}, {-0.25, 0.45, 0.5}};
    for (auto& f : at) {
        double x = cx + f[0] * r, y = cy + f[1] * r, s = f[2] * r;
        // The nose is at x - s and the tail fin ends at x + s, so the fish face left. The upper
        // curve leads to the tail and the lower one back to the nose.
        cairo_move_to(cr, x - s, y);
        cairo_curve_to(cr, x - s * 0.4, y - s * 0.6, x + s * 0.4, y - s * 0.5, x + s * 0.6, y);
        cairo_line_to(cr, x + s, y - s * 0.4);
        cairo_line_to(cr, x + s, y + s * 0.4);
        cairo_line_to(cr, x + s * 0.6, y);
        cairo_curve_to(cr, x + s * 0.4, y + s * 0.5, x - s * 0.4, y + s * 0.6, x - s, y);
        cairo_close_path(cr);
        linearV(cr, y - s, y + s, Rgb::hex(0xffd25a), Rgb::hex(0xff7a00));
        inkFill(cr, Rgb::hex(0xffa020));
        cairo_new_path(cr);
        cairo_arc(cr, x - s * 0.55, y - s * 0.08, s * 0.1, 0, 2 * M_PI);
        setColor(cr, Rgb(0, 0, 0));
        cairo_fill(cr);
    }
}

void plus(cairo_t* cr, double cx, double cy, double r) {
    // Both bars go round in the same direction within one path, so their overlap is filled rather
    // than cut out.
    cairo_rectangle(cr, cx - r * 0.22, cy - r * 0.75, r * 0.44, r * 1.5);
    cairo_rectangle(cr, cx - r * 0.75, cy - r * 0.22, r * 1.5, r * 0.44);
    inkFill(cr, Rgb::hex(0xfffbe6));
}

void speaker(cairo_t* cr, double cx, double cy, double r, bool on) {
    cairo_move_to(cr, cx - r * 0.8, cy - r * 0.3);
    cairo_line_to(cr, cx - r * 0.4, cy - r * 0.3);
    cairo_line_to(cr, cx + r * 0.1, cy - r * 0.8);
    cairo_line_to(cr, cx + r * 0.1, cy + r * 0.8);
    cairo_line_to(cr, cx - r * 0.4, cy + r * 0.3);
    cairo_line_to(cr, cx - r * 0.8, cy + r * 0.3);
    cairo_close_path(cr);
    inkFill(cr, Rgb::hex(0xffffff));
    cairo_new_path(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (on) {
        setColor(cr, Rgb::hex(0xffffff));
        cairo_set_line_width(cr, r * 0.14);
        // Each sound wave is stroked before the next begins; in a shared path cairo would join the
        // end of the first arc to the start of the second. The arcs open to the right, about 46
        // degrees above and below the horizontal.
        cairo_arc(cr, cx + r * 0.15, cy, r * 0.45, -0.8, 0.8);
        cairo_stroke(cr);
        cairo_arc(cr, cx + r * 0.15, cy, r * 0.78, -0.8, 0.8);
        cairo_stroke(cr);
    } else {
        setColor(cr, Rgb::hex(0xff4040));
        cairo_set_line_width(cr, r * 0.18);
        // The second cairo_move_to starts a separate line, so one stroke can draw both bars of the
        // red mark.
        cairo_move_to(cr, cx + r * 0.35, cy - r * 0.35);
        cairo_line_to(cr, cx + r * 0.85, cy + r * 0.35);
        cairo_move_to(cr, cx + r * 0.85, cy - r * 0.35);
        cairo_line_to(cr, cx + r * 0.35, cy + r * 0.35);
        cairo_stroke(cr);
    }
}

void play(cairo_t* cr, double cx, double cy, double r) {
    // The triangle reaches 0.75 * r to the right but only 0.5 * r to the left, which brings its
    // centre of mass close to cx. Centring its bounding box would make it look shifted to the
    // left.
    cairo_move_to(cr, cx - r * 0.5, cy - r * 0.75);
    cairo_line_to(cr, cx + r * 0.75, cy);
    cairo_line_to(cr, cx - r * 0.5, cy + r * 0.75);
    cairo_close_path(cr);
    inkFill(cr, Rgb::hex(0xffffff));
}

void house(cairo_t* cr, double cx, double cy, double r) {
    cairo_move_to(cr, cx, cy - r * 0.85);
    cairo_line_to(cr, cx + r * 0.85, cy - r * 0.05);
    cairo_line_to(cr, cx + r * 0.6, cy - r * 0.05);
    cairo_line_to(cr, cx + r * 0.6, cy + r * 0.75);
    cairo_line_to(cr, cx - r * 0.6, cy + r * 0.75);
    cairo_line_to(cr, cx - r * 0.6, cy - r * 0.05);
    cairo_line_to(cr, cx - r * 0.85, cy - r * 0.05);
    cairo_close_path(cr);
    inkFill(cr, Rgb::hex(0xffffff));
    cairo_new_path(cr);
    // The door ends at 0.75 * r, level with the foot of the walls, and is painted after the
    // outline so that it covers the ink there.
    cairo_rectangle(cr, cx - r * 0.18, cy + r * 0.25, r * 0.36, r * 0.5);
    setColor(cr, Rgb::hex(0x8a5a2b));
    cairo_fill(cr);
}

void cross(cairo_t* cr, double cx, double cy, double r) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // As in snowflake, both bars are stroked dark first and then in white, so the crossing stays
    // white. The width difference leaves a border of 0.1 * r on each side.
    for (int pass = 0; pass < 2; ++pass) {
        setColor(cr, pass ? Rgb(1, 1, 1) : Rgb(0.35, 0, 0));
        cairo_set_line_width(cr, pass ? r * 0.3 : r * 0.5);
        cairo_move_to(cr, cx - r * 0.55, cy - r * 0.55);
        cairo_line_to(cr, cx + r * 0.55, cy + r * 0.55);
        cairo_move_to(cr, cx + r * 0.55, cy - r * 0.55);
        cairo_line_to(cr, cx - r * 0.55, cy + r * 0.55);
        cairo_stroke(cr);
    }
}

void gift(cairo_t* cr, double cx, double cy, double r) {
    cairo_rectangle(cr, cx - r * 0.8, cy - r * 0.2, r * 1.6, r);
    linearV(cr, cy - r * 0.2, cy + r * 0.8, Rgb::hex(0xff5a7a), Rgb::hex(0xb0103a));
    cairo_fill_preserve(cr);
    setColor(cr, Rgb::hex(0x5a0018));
    // This width also serves the lid and the bow, which are stroked without setting one of their
    // own.
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // The lid ends at -0.15 * r while the box starts at -0.2 * r, so the small overlap leaves no
    // gap. The ribbon is painted after both to run unbroken across them.
    cairo_rectangle(cr, cx - r * 0.95, cy - r * 0.5, r * 1.9, r * 0.35);
    linearV(cr, cy - r * 0.5, cy - r * 0.15, Rgb::hex(0xff7a96), Rgb::hex(0xd0204a));
    cairo_fill_preserve(cr);
    setColor(cr, Rgb::hex(0x5a0018));
    cairo_stroke(cr);
    cairo_rectangle(cr, cx - r * 0.15, cy - r * 0.5, r * 0.3, r * 1.3);
    setColor(cr, Rgb::hex(0xffd84a));
    cairo_fill(cr);
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, cx, cy - r * 0.5);
        // Each loop starts and ends at the middle of the lid's top edge, and s mirrors its control
        // points to the other side.
        cairo_curve_to(cr, cx + s * r * 0.7, cy - r * 1.1, cx + s * r * 0.8, cy - r * 0.4, cx, cy - r * 0.5);
        setColor(cr, Rgb::hex(0xffd84a));
        cairo_fill_preserve(cr);
        setColor(cr, Rgb::hex(0x8a5a00));
        cairo_stroke(cr);
    }
}

void grid(cairo_t* cr, double cx, double cy, double r) {
    for (int i = 0; i < 4; ++i) {
        // The tiles start at -0.81 * r or 0.09 * r and are 0.72 * r wide, so they end at -0.09 * r
        // or 0.81 * r. That centres the block on the icon with a gap of 0.18 * r between tiles.
        double x = cx + (i % 2 ? 0.1 : -0.9) * r * 0.9, y = cy + (i / 2 ? 0.1 : -0.9) * r * 0.9;
        roundRect(cr, x, y, r * 0.72, r * 0.72, r * 0.15);
        inkFill(cr, i == 0   ? Rgb::hex(0xff6b6b)
                    : i == 1 ? Rgb::hex(0x6bd0ff)
                    : i == 2 ? Rgb::hex(0x8aff6b)
                             : Rgb::hex(0xffd86b));
        cairo_new_path(cr);
    }
}

} // namespace icons

} // namespace artgen
