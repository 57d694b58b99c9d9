/*
 * Paints one fish with cairo, layer over layer from back to front: spikes, fins and tail, the body
 * with its markings, top fins, extras, then face and eyes. Nearly everything is placed in body
 * coordinates, u along the spine and s across it as a share of the half-width, so it follows the
 * bend of the pose. Markings may overshoot the body because paintBody clips them to the outline;
 * what is drawn after it is not clipped. The helpers share one cairo context and its current path,
 * so each step must use up its path by a fill, stroke or clip before the next begins.
 */
#include "FishPainter.h"

#include <algorithm>

namespace artgen {

namespace {

// Adds a closed subpath without clearing what is already there, which lets callers gather several
// polygons and fill them in one go. An empty polygon adds nothing, and the check must come before
// p[0] is read.
void path(cairo_t* cr, const Poly& p) {
    if (p.empty())
        return;
    cairo_move_to(cr, p[0].x, p[0].y);
    for (size_t i = 1; i < p.size(); ++i)
        cairo_line_to(cr, p[i].x, p[i].y);
    cairo_close_path(cr);
}

// Puts the body and its parts in a single path so that they are filled or clipped as one shape.
// Under cairo's default winding rule an overlap stays filled as long as the outlines there run the
// same way round.
void bodyPath(cairo_t* cr, const FishFigure& f) {
    path(cr, f.body);
    for (const Poly& p : f.bodyParts)
        path(cr, p);
}

// A strip along the spine between body fractions u0..u1 and lateral fractions a..b of the half-width.
Poly strip(const FishFigure& f, double u0, double u1, double a, double b) {
    // Walks the b edge from u0 to u1 and returns along the a edge, so the 50 points form a ring
    // that does not cross itself. Swapping a and b only reverses the direction, which makes no
    // difference to a fill of this one polygon.
    Poly out;
    const int n = 24;
    for (int i = 0; i <= n; ++i) {
        double u = u0 + (u1 - u0) * i / n;
        out.push_back(f.at(u) + f.normalAt(u) * (f.widthAt(u) * b));
    }
    for (int i = n; i >= 0; --i) {
        double u = u0 + (u1 - u0) * i / n;
        out.push_back(f.at(u) + f.normalAt(u) * (f.widthAt(u) * a));
    }
    return out;
}

// A band across the body, a little wider than the body so its ends are clipped to the outline.
Poly band(const FishFigure& f, double u0, double u1, double bow) {
    Poly out;
    // The first 11 points are the front edge and the next 11 the rear edge in reverse. markSpots
    // relies on this count when it strokes just the front edge.
    const int n = 10;
    for (int i = 0; i <= n; ++i) {
        double s = -1.3 + 2.6 * i / n;
        // 1.69 is 1.3 squared, so the shift is the full bow at the spine and fades to 0 at the
        // ends. With u0 = 0.06 and bow = 0.02 the edge lies at 0.08 on the spine and at 0.06 at s
        // = 1.3. A positive bow pushes the middle towards the tail, a negative one towards the
        // snout.
        double u = u0 + bow * (1 - s * s / 1.69);
        out.push_back(f.at(u) + f.normalAt(u) * (f.widthAt(u) * s));
    }
    for (int i = n; i >= 0; --i) {
        double s = -1.3 + 2.6 * i / n;
        double u = u1 + bow * (1 - s * s / 1.69);
        out.push_back(f.at(u) + f.normalAt(u) * (f.widthAt(u) * s));
    }
    return out;
}

// Fills the fin with a gradient from its base at from to a lighter, more transparent tip at to,
// then strokes the rim over the same path. The colour passed as outline is drawn at 0.8 of lw, so
// rims come out thinner than the width given.
void fillFin(cairo_t* cr, const Poly& p, const Rgb& fin, const Rgb& outline, double lw, V from, V to) {
    path(cr, p);
    cairo_pattern_t* g = cairo_pattern_create_linear(from.x, from.y, to.x, to.y);
    cairo_pattern_add_color_stop_rgba(g, 0, fin.r, fin.g, fin.b, 0.97);
    Rgb tip = fin.lighter(0.35);
    cairo_pattern_add_color_stop_rgba(g, 1, tip.r, tip.g, tip.b, 0.82);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so ours can be dropped here.
    cairo_pattern_destroy(g);
    setColor(cr, outline.alpha(0.85));
    cairo_set_line_width(cr, lw * 0.8);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // Fin rays: thin lines from the base towards the rim.
    cairo_save(cr);
    // The stroke used up the path, so it is built again, this time as a clip that keeps the rays
    // inside a concave fin. The save and restore pair removes the clip afterwards.
    path(cr, p);
    cairo_clip(cr);
    setColor(cr, fin.darker(0.35).alpha(0.45));
    cairo_set_line_width(cr, std::max(0.6, lw * 0.35));
    size_t n = p.size();
    // Writing i + 2 < n rather than i < n - 2 avoids unsigned wrap-around for tiny polygons. An
    // outline of 12 points gets rays to points 2, 5 and 8.
    for (size_t i = 2; i + 2 < n; i += 3) {
        cairo_move_to(cr, from.x, from.y);
        cairo_line_to(cr, p[i].x, p[i].y);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The mean of the corner points, not the centre of area, so it leans towards where the points are
// dense. The empty case is split off to avoid dividing by zero.
V centroid(const Poly& p) {
    V c;
    for (V v : p)
        c = c + v;
    return p.empty() ? c : c * (1.0 / p.size());
}

// An ellipse lying along the body at fraction u, lateral offset s of the half-width.
void ellipseAt(cairo_t* cr, const FishFigure& f, double u, double s, double rx, double ry) {
    // The local x axis is turned onto the body normal, so rx measures across the body and ry along
    // it. Only the path is added here; the caller sets the colour and fills. The path survives
    // cairo_restore, while the scaling is undone before any pen is used. The path must be empty on
    // entry, or cairo_arc would draw a line from the last point.
    V c = f.at(u) + f.normalAt(u) * (f.widthAt(u) * s);
    V n = f.normalAt(u);
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_rotate(cr, std::atan2(n.y, n.x));
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void markSpots(cairo_t* cr, const FishKind& k, const FishFigure& f, double lw) {
    // Seeded by the kind, so a kind's spots land in the same places on every run.
    Rng rng(unsigned(k.id));
    bool grid = k.body == Body::Shark || k.body == Body::Ray;
    // Sharks and rays get many fine specks, other bodies a few larger spots. A whale shark with
    // halfWidth 62 has radii from about 2.2 to 3.7, a pufferfish with 25 from 1.75 to 3.25. The
    // places are random in both cases.
    int count = grid ? 60 : 14;
    for (int i = 0; i < count; ++i) {
        // Each spot takes its numbers in the order u, s, radius. An extra draw or a changed order
        // would move the spots that follow.
        double u = rng.range(0.12, 0.97), s = rng.range(-0.85, 0.85);
        V p = f.at(u) + f.normalAt(u) * (f.widthAt(u) * s);
        double r = grid ? k.halfWidth * rng.range(0.035, 0.06) : k.halfWidth * rng.range(0.07, 0.13);
        // The glow goes down first so that the solid spot sits on top of it.
        if (k.id == 1012)
            glow(cr, p.x, p.y, r * 2.4, k.accent.alpha(0.9));
        cairo_arc(cr, p.x, p.y, r, 0, 2 * M_PI);
        setColor(cr, k.accent.alpha(0.9));
        cairo_fill(cr);
    }
    if (k.id == 1016) {
        // Whale shark: pale lines between the spot rows.
        setColor(cr, k.accent.alpha(0.35));
        cairo_set_line_width(cr, lw * 0.7);
        for (int i = 0; i < 12; ++i) {
            // Equal u0 and u1 collapse the band to one bowed line that runs out and back. Stroking
            // points 0 to 10 draws it once, so the translucent colour is not laid on twice.
            Poly b = band(f, 0.2 + i * 0.065, 0.2 + i * 0.065, 0.02);
            cairo_move_to(cr, b[0].x, b[0].y);
            for (size_t j = 1; j < 11; ++j)
                cairo_line_to(cr, b[j].x, b[j].y);
            cairo_stroke(cr);
        }
    }
}

void markScales(cairo_t* cr, const FishKind& k, const FishFigure& f, double lw) {
    setColor(cr, k.accent.alpha(0.5));
    cairo_set_line_width(cr, std::max(0.7, lw * 0.55));
    int rows = k.length > 200 ? 18 : 11;
    for (int r = 0; r < rows; ++r) {
        double u = 0.16 + 0.8 * r / rows;
        // Odd rows start 0.2 further across, half the 0.4 spacing, so the scales interlock like
        // roof tiles.
        for (double s = -0.9 + (r % 2) * 0.2; s <= 0.9; s += 0.4) {
            V p = f.at(u) + f.normalAt(u) * (f.widthAt(u) * s);
            // The radius is 0.6 of the nominal distance between rows: for the parrotfish 94 * 0.8
            // / 11 * 0.6 is about 4.1 points.
            double rad = k.length * 0.8 / rows * 0.6;
            // Without a new subpath cairo would join each arc to the one before with a straight
            // line. As y grows towards the tail, these angles make the arcs bulge tailwards.
            cairo_new_sub_path(cr);
            cairo_arc(cr, p.x, p.y, rad, 0.15 * M_PI, 0.85 * M_PI);
        }
    }
    // One stroke for all the arcs keeps the half-transparent lines from darkening where they
    // cross.
    cairo_stroke(cr);
}

void markEyeBand(cairo_t* cr, const FishKind& k, const FishFigure& f) {
    path(cr, band(f, k.eyeAt - 0.06, k.eyeAt + 0.06, 0.02));
    setColor(cr, k.accent);
    cairo_fill(cr);
    // A ringed spot on each flank near the tail: a white disc first, then an accent disc that
    // leaves a rim of 0.35 r showing.
    for (int side = -1; side <= 1; side += 2) {
        V p = f.at(0.72) + f.normalAt(0.72) * (f.widthAt(0.72) * 0.55 * side);
        double r = k.halfWidth * 0.18;
        cairo_arc(cr, p.x, p.y, r * 1.35, 0, 2 * M_PI);
        setColor(cr, Rgb(1, 1, 1));
        cairo_fill(cr);
        cairo_arc(cr, p.x, p.y, r, 0, 2 * M_PI);
        setColor(cr, k.accent);
        cairo_fill(cr);
    }
}

void markScutes(cairo_t* cr, const FishKind& k, const FishFigure& f, double lw) {
    // Shell plates: a central row of hexagons and a ring of edge plates.
    setColor(cr, k.accent.alpha(0.45));
    cairo_set_line_width(cr, lw * 1.1);
    for (int i = 0; i < 4; ++i) {
        double u = 0.2 + i * 0.2;
        for (double s : {-0.55, 0.0, 0.55}) {
            // The first and last rows keep only their middle plate because the shell narrows
            // there. That makes 1 + 3 + 3 + 1 = 8 plates.
            if (s != 0 && (i == 0 || i == 3))
                continue;
            V c = f.at(u) + f.normalAt(u) * (f.widthAt(u) * s);
            double r = k.halfWidth * 0.26;
            for (int j = 0; j < 6; ++j) {
                // Starting at 30 degrees puts one corner towards the snout and one towards the
                // tail.
                double a = j * M_PI / 3 + M_PI / 6;
                V p{c.x + r * std::cos(a), c.y + r * 0.9 * std::sin(a)};
                if (j == 0)
                    cairo_move_to(cr, p.x, p.y);
                else
                    cairo_line_to(cr, p.x, p.y);
            }
            cairo_close_path(cr);
            cairo_stroke_preserve(cr);
            Rgb plate = k.side.lighter(0.15);
            setColor(cr, plate.alpha(0.5));
            cairo_fill(cr);
            // The plate fill changed the source colour, so the line colour is set again for the
            // next plate.
            setColor(cr, k.accent.alpha(0.45));
        }
    }
    // The rim strips reach out to 1.1 half-widths, and the clip trims them flush with the shell.
    path(cr, strip(f, 0.03, 0.97, 0.78, 1.1));
    setColor(cr, k.back.darker(0.2).alpha(0.7));
    cairo_fill(cr);
    path(cr, strip(f, 0.03, 0.97, -1.1, -0.78));
    cairo_fill(cr);
}

// Expects the clip set by paintBody, since bands and flank strips run past the outline. The mark
// alone does not decide the result: Bands also looks at extra, and Patches at the body type.
void markings(cairo_t* cr, const FishKind& k, const FishFigure& f, double lw) {
    switch (k.mark) {
    case Mark::None:
        break;
    case Mark::BackStripe:
        path(cr, strip(f, 0.08, 0.98, -0.22, 0.22));
        setColor(cr, k.accent.alpha(0.55));
        cairo_fill(cr);
        break;
    case Mark::Bands:
        if (k.extra == Extra::FanFins) {
            for (int i = 0; i < 9; ++i) {
                double u = 0.1 + i * 0.1;
                path(cr, band(f, u, u + 0.04, 0.025));
                setColor(cr, k.accent.alpha(0.92));
                cairo_fill(cr);
            }
        } else {
            const double us[3][2] = {{0.17, 0.27}, {0.47, 0.6}, {0.86, 0.95}};
            for (auto& b : us) {
                // The fill keeps the path so that the dark edge follows the same band. The band's
                // two ends lie outside the body, so only the edges that cross the fish show.
                path(cr, band(f, b[0], b[1], 0.04));
                setColor(cr, Rgb(1, 1, 1));
                cairo_fill_preserve(cr);
                setColor(cr, Rgb::hex(0x111111));
                cairo_set_line_width(cr, lw * 1.3);
                cairo_stroke(cr);
            }
        }
        break;
    case Mark::Spots:
        markSpots(cr, k, f, lw);
        break;
    case Mark::Stripes:
        // Three lengthwise stripes, each 0.2 of the half-width across, so they narrow together
        // with the body.
        for (double s : {-0.55, 0.0, 0.55}) {
            path(cr, strip(f, 0.1, 0.97, s - 0.1, s + 0.1));
            setColor(cr, k.accent.alpha(0.75));
            cairo_fill(cr);
        }
        break;
    case Mark::Chevrons:
        // A dark swoosh over the back, as on a blue tang.
        path(cr, strip(f, 0.18, 0.86, -0.5, 0.25));
        setColor(cr, k.accent.alpha(0.7));
        cairo_fill(cr);
        path(cr, strip(f, 0.3, 0.7, -0.2, 0.1));
        setColor(cr, k.side.lighter(0.2).alpha(0.6));
        cairo_fill(cr);
        break;
    case Mark::Scales:
        markScales(cr, k, f, lw);
        break;
    case Mark::EyeBand:
        markEyeBand(cr, k, f);
        break;
    case Mark::Scutes:
        markScutes(cr, k, f, lw);
        break;
    case Mark::Patches:
        if (k.body == Body::Whale) {
            // Killer whale: white eye patches and a grey saddle behind the dorsal fin.
            for (int side = -1; side <= 1; side += 2) {
                ellipseAt(cr, f, 0.2, 0.62 * side, k.halfWidth * 0.2, k.length * 0.075);
                setColor(cr, k.accent);
                cairo_fill(cr);
            }
            ellipseAt(cr, f, 0.58, 0, k.halfWidth * 0.3, k.length * 0.05);
            setColor(cr, Rgb::hex(0x9aa3b0, 0.35));
            cairo_fill(cr);
        } else {
            for (int side = -1; side <= 1; side += 2) {
                // For side -1 both limits change sign, which mirrors the strip onto the other
                // flank.
                path(cr, strip(f, 0.05, 0.9, 0.78 * side, 1.2 * side));
                setColor(cr, k.accent.alpha(0.85));
                cairo_fill(cr);
            }
        }
        break;
    case Mark::Bars:
        for (int i = 0; i < 10; ++i) {
            double u = 0.22 + i * 0.075;
            // The negative bow bends the middle of each bar towards the snout, opposite to the
            // other bands.
            path(cr, band(f, u, u + 0.025, -0.035));
            setColor(cr, k.accent.alpha(0.7));
            cairo_fill(cr);
        }
        break;
    }
}

// Stacks discs from large to small: dark socket, white ball, iris, pupil and glint. The offsets
// are plain x and y, so the glint stays at the upper left of both eyes however the spine bends.
void eye(cairo_t* cr, V c, double r, const Rgb& iris) {
    cairo_arc(cr, c.x, c.y, r * 1.15, 0, 2 * M_PI);
    setColor(cr, Rgb(0, 0, 0, 0.55));
    cairo_fill(cr);
    cairo_arc(cr, c.x, c.y, r, 0, 2 * M_PI);
    radial(cr, c.x - r * 0.3, c.y - r * 0.3, 0, r * 1.2, Rgb(1, 1, 1), Rgb::hex(0xcfd8dc));
    cairo_fill(cr);
    cairo_arc(cr, c.x, c.y - r * 0.05, r * 0.66, 0, 2 * M_PI);
    setColor(cr, iris);
    cairo_fill(cr);
    cairo_arc(cr, c.x, c.y - r * 0.05, r * 0.42, 0, 2 * M_PI);
    setColor(cr, Rgb(0.02, 0.02, 0.03));
    cairo_fill(cr);
    cairo_arc(cr, c.x - r * 0.28, c.y - r * 0.32, r * 0.22, 0, 2 * M_PI);
    setColor(cr, Rgb(1, 1, 1, 0.95));
    cairo_fill(cr);
}

void extrasOnTop(cairo_t* cr, const FishKind& k, const FishFigure& f, double lw, double phase) {
    const Rgb outline = k.back.darker(0.55);
    if (k.extra == Extra::Lure) {
        V base = f.at(0.12);
        // Negative y lies ahead of the snout: on the lanternfish the lure hangs 20 points in front
        // and 10.5 to the side. The surface needs room for that and for the glow around it.
        V tip = f.at(0) + V{k.halfWidth * 0.35, -k.length * 0.2};
        V ctrl = f.at(0) + V{-k.halfWidth * 0.2, -k.length * 0.16};
        cairo_move_to(cr, base.x, base.y);
        cairo_curve_to(cr, ctrl.x, ctrl.y, ctrl.x, ctrl.y, tip.x, tip.y);
        setColor(cr, k.back.darker(0.3));
        cairo_set_line_width(cr, lw * 1.2);
        cairo_stroke(cr);
        // A sine over one full turn brings the glow back to its starting size when phase wraps
        // from 1 to 0. The factor moves between 0.75 and 1.25.
        double pulse = 1 + 0.25 * std::sin(2 * M_PI * phase);
        glow(cr, tip.x, tip.y, k.halfWidth * 0.55 * pulse, k.accent.alpha(0.9));
        cairo_arc(cr, tip.x, tip.y, k.halfWidth * 0.13, 0, 2 * M_PI);
        setColor(cr, Rgb(1, 1, 1));
        cairo_fill(cr);
    }
    if (k.extra == Extra::Barbels) {
        for (int side = -1; side <= 1; side += 2) {
            V a = f.at(0.01) + V{k.halfWidth * 0.12 * side, 0};
            // Adding side to the angle sets the two barbels 2 radians apart, so they do not sway
            // in step.
            double sway = 0.12 * k.halfWidth * std::sin(2 * M_PI * phase + side);
            V b = a + V{k.halfWidth * 0.5 * side + sway, -k.length * 0.09};
            V c = a + V{k.halfWidth * 0.9 * side + sway, -k.length * 0.05};
            cairo_move_to(cr, a.x, a.y);
            cairo_curve_to(cr, b.x, b.y, b.x, b.y, c.x, c.y);
        }
        setColor(cr, k.fin.darker(0.2));
        cairo_set_line_width(cr, lw * 1.3);
        // The round cap stays in force until paintFish restores the context, so the mouth drawn
        // later gets it too.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    if (k.extra == Extra::Crown) {
        // A jewelled crown on the king whale's head, and a sparkle that wanders over its back.
        V c = f.at(0.2);
        // The crown is laid out upright around the spine point and does not turn with the body.
        // With halfWidth 66, s is 36.3, and the middle point rises 0.8 s towards the snout.
        double s = k.halfWidth * 0.55;
        cairo_move_to(cr, c.x - s, c.y + s * 0.5);
        cairo_line_to(cr, c.x - s * 1.1, c.y - s * 0.5);
        cairo_line_to(cr, c.x - s * 0.5, c.y);
        cairo_line_to(cr, c.x, c.y - s * 0.8);
        cairo_line_to(cr, c.x + s * 0.5, c.y);
        cairo_line_to(cr, c.x + s * 1.1, c.y - s * 0.5);
        cairo_line_to(cr, c.x + s, c.y + s * 0.5);
        cairo_close_path(cr);
        linearV(cr, c.y - s, c.y + s * 0.5, Rgb::hex(0xfff6b0), Rgb::hex(0xe08a00));
        cairo_fill_preserve(cr);
        setColor(cr, Rgb::hex(0x7a3d00));
        cairo_set_line_width(cr, lw);
        cairo_stroke(cr);
        const unsigned gems[3] = {0xe8213a, 0x2a8cff, 0x18c060};
        for (int i = 0; i < 3; ++i) {
            cairo_arc(cr, c.x + (i - 1) * s * 0.6, c.y + s * 0.18, s * 0.14, 0, 2 * M_PI);
            setColor(cr, Rgb::hex(gems[i]));
            cairo_fill(cr);
        }
        // During one cycle the sparkle travels from 0.3 to 0.9 of the body while the sine carries
        // it across the spine and back twice.
        double u = 0.3 + 0.6 * phase;
        V p = f.at(u) + f.normalAt(u) * (f.widthAt(u) * 0.3 * std::sin(phase * 6.28 * 2));
        glow(cr, p.x, p.y, k.halfWidth * 0.45, Rgb(1, 1, 0.85, 0.8));
        star(cr, p.x, p.y, k.halfWidth * 0.3, k.halfWidth * 0.06, 4, 0);
        setColor(cr, Rgb(1, 1, 1, 0.95));
        cairo_fill(cr);
    }
    (void)outline;
}

} // namespace

namespace {

// Spikes along the outline, as on a lionfish.
void paintSpines(cairo_t* cr, const FishKind& k, const FishFigure& f) {
    // Each spike stands on one outline segment, and three segments are left free before the next.
    // Starting at 3 and stopping short of the end keeps spikes away from both ends of the point
    // list.
    for (size_t i = 3; i + 3 < f.body.size(); i += 4) {
        V p = f.body[i], q = f.body[i + 1];
        // The outline runs down one side and back up the other; the spine sample beside a
        // point tells which way is out.
        size_t n = f.spine.size();
        // For a spine of 10 samples, outline point 12 on the way back belongs to sample 20 - 1 -
        // 12 = 7. Past 2n - 1 the unsigned subtraction wraps to a huge number, which the min below
        // turns into the last sample.
        size_t j = i < n ? i : 2 * n - 1 - i;
        V out = unit((p + q) * 0.5 - f.spine[std::min(j, n - 1)]);
        cairo_move_to(cr, p.x, p.y);
        cairo_line_to(cr, (p.x + q.x) / 2 + out.x * k.halfWidth * 0.3,
                      (p.y + q.y) / 2 + out.y * k.halfWidth * 0.3);
        cairo_line_to(cr, q.x, q.y);
        cairo_close_path(cr);
    }
    setColor(cr, k.accent.alpha(0.95));
    cairo_fill_preserve(cr);
    setColor(cr, k.accent.darker(0.5));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
}

// The body with its shading, markings and highlights, all clipped to the outline.
void paintBody(cairo_t* cr, const FishKind& k, const FishFigure& f, double lw, const Rgb& outline) {
    // Body: outline first and then the fill, so the parts read as one silhouette.
    bodyPath(cr, f);
    setColor(cr, outline);
    // The line is centred on the outline and the fill then covers its inner half, leaving a rim of
    // width lw outside. Stroking first also hides the seams between the body and its parts.
    cairo_set_line_width(cr, lw * 2);
    cairo_stroke(cr);
    bodyPath(cr, f);
    setColor(cr, k.side);
    cairo_fill(cr);

    cairo_save(cr);
    bodyPath(cr, f);
    cairo_clip(cr);
    // Darker back along the spine, in soft steps.
    for (int i = 0; i < 3; ++i) {
        // The strips narrow from 0.8 to 0.58 to 0.36 of the half-width while their opacity grows,
        // so the back is darkest at the spine. Hammer, bill or turtle head join only the first,
        // widest tint.
        double half = 0.8 - i * 0.22;
        path(cr, strip(f, 0, 1, -half, half));
        for (const Poly& p : f.bodyParts)
            if (i == 0)
                path(cr, p);
        setColor(cr, k.back.alpha(0.38 + 0.12 * i));
        cairo_fill(cr);
    }
    markings(cr, k, f, lw);
    // Rim shading inside the outline gives the body volume.
    for (int i = 0; i < 4; ++i) {
        bodyPath(cr, f);
        setColor(cr, outline.alpha(0.11));
        // Only the inner half of each stroke survives the clip, so the shading reaches in by 0.45,
        // 0.35, 0.25 and 0.15 of halfWidth. The four thin layers add up to about 37 percent at the
        // edge.
        cairo_set_line_width(cr, k.halfWidth * (0.9 - i * 0.2));
        cairo_stroke(cr);
    }
    // A glossy highlight on the lit side of the back.
    path(cr, strip(f, 0.06, 0.62, -0.5, -0.22));
    setColor(cr, Rgb(1, 1, 1, 0.22));
    cairo_fill(cr);
    path(cr, strip(f, 0.08, 0.4, -0.42, -0.3));
    setColor(cr, Rgb(1, 1, 1, 0.3));
    cairo_fill(cr);
    // Drops the clip, so top fins, lure and barbels can extend beyond the body.
    cairo_restore(cr);
}

// Head fins on rays, the mouth, and gill slits on sharks.
void paintFace(cairo_t* cr, const FishKind& k, const FishFigure& f, double lw, const Rgb& outline) {
    if (k.body == Body::Ray) {
        // A manta's head fins curl forward beside its mouth.
        for (int side = -1; side <= 1; side += 2) {
            V base = f.at(0.04) + f.normalAt(0.04) * (f.widthAt(0.04) * 0.9 * side);
            Poly lobe;
            for (int i = 0; i <= 12; ++i) {
                // Half a turn traces a lobe from the base to a point 0.09 of the length ahead of
                // it, bulging outwards halfway. Closing the path gives it a straight inner side.
                double a = i * M_PI / 12;
                lobe.push_back({base.x + side * k.halfWidth * 0.09 * std::sin(a),
                                base.y - k.length * 0.09 * (1 - std::cos(a)) * 0.5});
            }
            path(cr, lobe);
            setColor(cr, k.back);
            cairo_fill_preserve(cr);
            setColor(cr, outline);
            cairo_set_line_width(cr, lw);
            cairo_stroke(cr);
        }
    }
    if (k.body != Body::Turtle && k.extra != Extra::Hammer) {
        // Mouth at the snout, and gill slits on sharks.
        V tip = f.at(0.012), n = f.normalAt(0.02);
        // The mouth takes its width from the body just behind the snout, so it fits blunt and
        // pointed heads alike. The control points lie further tailwards than the corners, which
        // makes the curve sag to 0.65 mw behind the tip.
        double mw = f.widthAt(0.05) * 0.55;
        cairo_move_to(cr, tip.x - n.x * mw, tip.y + mw * 0.35);
        cairo_curve_to(cr, tip.x, tip.y + mw * 0.75, tip.x, tip.y + mw * 0.75, tip.x + n.x * mw,
                       tip.y + mw * 0.35);
        setColor(cr, outline.alpha(0.8));
        cairo_set_line_width(cr, lw * 0.8);
        cairo_stroke(cr);
    }
    if (k.body == Body::Shark) {
        setColor(cr, outline.alpha(0.55));
        cairo_set_line_width(cr, lw * 0.7);
        for (int side = -1; side <= 1; side += 2) {
            for (int g = 0; g < 4; ++g) {
                double u = 0.17 + g * 0.025;
                V a = f.at(u) + f.normalAt(u) * (f.widthAt(u) * 0.6 * side);
                // The slits slant slightly tailwards and stop at 0.95 of the half-width, as no
                // clip holds them inside the body here.
                V b = f.at(u + 0.01) + f.normalAt(u + 0.01) * (f.widthAt(u + 0.01) * 0.95 * side);
                cairo_move_to(cr, a.x, a.y);
                cairo_line_to(cr, b.x, b.y);
            }
        }
        cairo_stroke(cr);
    }
}

} // namespace

// Works in fish space after moving the origin to (ox, oy), and the closing restore gives the
// caller back its transform, colours and line settings. The order of the calls is the stacking
// order, so moving one changes what covers what.
void paintFish(cairo_t* cr, const FishKind& k, const FishFigure& f, double phase, double ox, double oy) {
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Line width follows size within limits: a 40-point fry would get 0.5 and is raised to 1.1, a
    // hammerhead of 204 gets 2.55, and a whale shark of 380 is held at 3.2.
    const double lw = std::clamp(k.length / 80.0, 1.1, 3.2);
    const Rgb outline = k.back.darker(0.6);

    // Painted before the body, which then covers the roots of the spikes.
    if (k.extra == Extra::Spines)
        paintSpines(cr, k, f);

    const bool edged = k.finEdge.a > 0;
    const Rgb rim = edged ? k.finEdge : outline;
    const double rimWidth = edged ? lw * 2.2 : lw;
    for (const Poly& fin : f.fins)
        fillFin(cr, fin, k.fin, rim, rimWidth, fin.front(), centroid(fin) * 2 - fin.front());
    if (!f.tail.empty()) {
        // The tail's rays and gradient start at the last spine sample, where the fin joins the
        // stalk.
        V base = f.spine.back();
        fillFin(cr, f.tail, k.tail == Tail::Whip ? k.back : k.fin, rim, rimWidth, base,
                centroid(f.tail) * 2 - base);
    }

    paintBody(cr, k, f, lw, outline);

    for (const Poly& fin : f.topFins) {
        fillFin(cr, fin, k.back.darker(0.15), outline, lw, fin.front(), centroid(fin) * 2 - fin.front());
    }
    extrasOnTop(cr, k, f, lw, phase);

    paintFace(cr, k, f, lw, outline);
    eye(cr, f.eyes[0], f.eyeRadius, k.eye);
    eye(cr, f.eyes[1], f.eyeRadius, k.eye);
    cairo_restore(cr);
}

} // namespace artgen
