/*
 * Draws the swimming frames of every fish kind, traces collision polygons for them and writes
 * those as a plist. generateFish shares the kinds out to worker threads, where drawKind builds the
 * figures, sizes one sprite box for the whole cycle, paints the frames and takes the shapes from
 * the resting pose. The results keep the index order of fishKinds(), which shapePlist relies on,
 * and are read only after the threads have been joined.
 */
#include "Families.h"
#include "FishPainter.h"
#include "PlistWriter.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

namespace artgen {

namespace {

struct KindOutput {
    std::vector<Poly> shapes; // points relative to the sprite centre, y up
    std::vector<Surface> frames;
};

void grow(double& lo, double& hi, double v) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
}

// Widens the box in place and never resets it, so calls for several figures add up to one box
// around them all.
void bounds(const FishFigure& f, double& minX, double& maxX, double& minY, double& maxY) {
    auto add = [&](const Poly& p) {
        for (V v : p) {
            grow(minX, maxX, v.x);
            grow(minY, maxY, v.y);
        }
    };
    add(f.body);
    add(f.tail);
    for (const Poly& p : f.bodyParts)
        add(p);
    for (const Poly& p : f.fins)
        add(p);
    for (const Poly& p : f.topFins)
        add(p);
    for (V e : f.eyes) {
        grow(minX, maxX, e.x - f.eyeRadius * 1.2);
        grow(minX, maxX, e.x + f.eyeRadius * 1.2);
        grow(minY, maxY, e.y - f.eyeRadius * 1.2);
    }
}

// Drops points within half a pixel of the last one kept, then trims the end where it meets the
// start, but not below three points. With x at 0, 0.4 and 0.8, the 0.4 goes and 0.8 stays, because
// it is measured from 0.
Poly clean(Poly p) {
    Poly out;
    for (V v : p)
        if (out.empty() || length(v - out.back()) > 0.5)
            out.push_back(v);
    while (out.size() > 3 && length(out.front() - out.back()) <= 0.5)
        out.pop_back();
    return out;
}

// Collision polygons traced from the resting outline: convex slices of the body, the head parts
// and the tail fin, each at most 8 vertices.
std::vector<Poly> traceShapes(const FishKind& k, const FishFigure& rest, double centreY) {
    std::vector<Poly> polys;
    auto toShape = [&](const Poly& pts) {
        Poly q;
        // Round before taking the hull, so the written polygon is exactly the convex one.
        for (V v : pts)
            q.push_back({std::round(v.x * 10) / 10, std::round((centreY - v.y) * 10) / 10});
        // Near-duplicate points are removed after the thinning and the hull is taken once more. A
        // result with fewer than three corners, or an area of 4 or less, is left out.
        Poly hull = convexHull(clean(reduceConvex(convexHull(q), 8)));
        if (hull.size() >= 3 && std::fabs(polygonArea(hull)) > 4)
            polys.push_back(hull);
    };
    int slices = k.length < 100 ? 3 : (k.length < 220 ? 4 : 5);
    for (int i = 0; i < slices; ++i) {
        Poly pts;
        for (int j = 0; j <= 3; ++j) {
            // j = 3 of one slice gives the same u as j = 0 of the next, so neighbours share an
            // edge without a gap: with 4 slices, slice 1 covers 0.25 to 0.5. Offsetting along x
            // alone works because the resting spine is straight.
            double u = (i + j / 3.0) / slices;
            double w = rest.widthAt(u);
            pts.push_back(rest.at(u) + V{w, 0});
            pts.push_back(rest.at(u) - V{w, 0});
        }
        toShape(pts);
    }
    for (const Poly& p : rest.bodyParts)
        toShape(p);
    // A whip tail is only a few pixels wide, so it gets no collision shape.
    if (!rest.tail.empty() && k.tail != Tail::Whip)
        toShape(rest.tail);
    return polys;
}

KindOutput drawKind(Art& art, const FishKind& k) {
    KindOutput out;
    std::vector<FishFigure> figures;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    // The phase stops short of 1, so the last frame leads into the first without repeating it. One
    // box around all figures gives the frames the same size and origin, which keeps the animation
    // from jittering.
    for (int i = 0; i < k.frames; ++i) {
        figures.push_back(buildFigure(k, double(i) / k.frames, 1));
        bounds(figures.back(), minX, maxX, minY, maxY);
    }
    FishFigure rest = buildFigure(k, 0, 0);
    bounds(rest, minX, maxX, minY, maxY);
    double pad = 3 + k.halfWidth * 0.2;
    // The lure and barbels have no polygon in the figure, so bounds cannot see them; this reserves
    // room ahead of the head.
    if (k.extra == Extra::Lure || k.extra == Extra::Barbels)
        minY -= k.length * 0.12;
    // Both sides get the larger reach, which keeps the fish's axis on the sprite centre: an extent
    // of -30 to 26 with a pad of 5 gives a width of 70.
    double half = std::max(-minX, maxX) + pad;
    int w = int(std::ceil(half * 2));
    int h = int(std::ceil(maxY - minY + 2 * pad));
    double ox = w / 2.0, oy = pad - minY;

    char sheet[64], name[64];
    std::snprintf(sheet, sizeof sheet, "animation/fish_%04d", k.id);
    for (int i = 0; i < k.frames; ++i) {
        Surface s = makeSurface(w, h);
        {
            Pen cr(s);
            paintFish(cr, k, figures[size_t(i)], double(i) / k.frames, ox, oy);
        }
        std::snprintf(name, sizeof name, "fish_%04d_%02d.png", k.id, i + 1);
        // This runs on several workers at once, so addFrame has to accept concurrent calls, and
        // the kinds arrive in no fixed order.
        art.addFrame(sheet, name, s);
        out.frames.push_back(s);
    }
    // Shape coordinates are relative to the sprite centre, which is also the anchor point.
    double centreY = h / 2.0 - oy;
    out.shapes = traceShapes(k, rest, centreY);
    return out;
}

std::string shapePlist(const std::vector<KindOutput>& outputs) {
    PlistWriter p;
    p.beginDict();
    p.key("bodies");
    p.beginDict();
    const auto& kinds = fishKinds();
    for (size_t i = 0; i < kinds.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "fish_%04d_01", kinds[i].id);
        p.key(name);
        p.beginDict();
        p.entry("anchorpoint", PlistWriter::point(0.5, 0.5));
        p.key("fixtures");
        p.beginArray();
        p.beginDict();
        p.entryReal("density", 1);
        p.entryReal("friction", 0.2);
        p.entryReal("restitution", 0);
        p.entryInt("filter_categoryBits", 2);
        // Read as Box2D filter bits, 12 is 4 + 8 and leaves out the fish's own category 2, so fish
        // do not collide with each other.
        p.entryInt("filter_maskBits", 12);
        p.entryInt("filter_groupIndex", 0);
        // Solid rather than sensor: nets are sensors, and a fish must still register their touch.
        p.entryInt("isSensor", 0);
        p.entryInt("userdataCbValue", 0);
        p.entry("fixture_type", "POLYGON");
        p.key("polygons");
        p.beginArray();
        for (const Poly& poly : outputs[i].shapes) {
            p.beginArray();
            for (V v : poly)
                p.string(PlistWriter::point(v.x, v.y));
            p.endArray();
        }
        p.endArray();
        p.endDict();
        p.endArray();
        p.endDict();
    }
    p.endDict();
    p.key("metadata");
    p.beginDict();
    p.entryInt("format", 1);
    p.entryReal("ptm_ratio", 32);
    p.endDict();
    p.endDict();
    return p.finish();
}

// Every kind at its real size, first frame and a swimming strip, over open water: for reviewing.
// With zoom above 1 only the small kinds are shown, enlarged, to judge their detail.
void writeLineup(const std::string& path, const std::vector<KindOutput>& outputs, int zoom) {
    const int width = 2400;
    int x = 10, y = 10, rowH = 0;
    std::vector<std::pair<V, size_t>> at;
    std::vector<KindOutput> shown;
    for (const KindOutput& o : outputs) {
        if (zoom == 1) {
            shown.push_back(o);
        } else if (surfaceHeight(o.frames[0]) < 130) {
            KindOutput big;
            for (const Surface& f : o.frames)
                big.frames.push_back(scaled(f, zoom));
            shown.push_back(big);
        }
    }
    const std::vector<KindOutput>& list = shown;
    for (size_t i = 0; i < list.size(); ++i) {
        int w = surfaceWidth(list[i].frames[0]), h = surfaceHeight(list[i].frames[0]);
        int need = w * 4 + 30;
        if (x + need > width) {
            x = 10;
            y += rowH + 20;
            rowH = 0;
        }
        at.push_back({V{double(x), double(y)}, i});
        x += need;
        rowH = std::max(rowH, h);
    }
    Surface s = makeSurface(width, y + rowH + 10);
    Pen cr(s);
    linearV(cr, 0, y + rowH, Rgb::hex(0x1b7fb0), Rgb::hex(0x0b3a66));
    cairo_paint(cr);
    for (auto& [p, i] : at) {
        const auto& fr = list[i].frames;
        for (size_t j = 0; j < 4; ++j) {
            // Picks four frames spread over the cycle: 0, 3, 6 and 9 out of 12.
            size_t f = j * fr.size() / 4;
            cairo_set_source_surface(cr, fr[f].get(), p.x + j * surfaceWidth(fr[0]), p.y);
            cairo_paint(cr);
        }
    }
    savePng(s, path);
}

} // namespace

void generateFish(Art& art) {
    const auto& kinds = fishKinds();
    std::vector<KindOutput> outputs(kinds.size());
    // Each next++ gives an index to exactly one worker, and outputs already has its full size, so
    // the threads write separate elements without a lock.
    std::atomic<size_t> next{0};
    unsigned workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    // Largest kinds are last in the table; taking them first would balance better, but the work
    // is small enough that a shared counter is plenty.
    for (unsigned t = 0; t < workers; ++t) {
        pool.emplace_back([&] {
            for (size_t i = next++; i < kinds.size(); i = next++)
                outputs[i] = drawKind(art, kinds[i]);
        });
    }
    for (std::thread& t : pool)
        t.join();
    art.addText("animation/fishshapedef.plist", shapePlist(outputs));
    if (!art.reviewDir().empty()) {
        writeLineup(art.reviewDir() + "/fish_lineup.png", outputs, 1);
        writeLineup(art.reviewDir() + "/fish_zoom.png", outputs, 3);
    }
}

} // namespace artgen
