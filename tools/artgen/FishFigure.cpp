/*
 * Builds the outline of a fish, seen from above with the nose towards smaller y, for one moment of
 * its swimming cycle. buildFigure first lays down a spine of 65 samples with a normal and a
 * half-width at each, and the tail, fins and head are then placed by looking up positions along
 * it. The parameter u runs from 0 at the front of the body to 1 at its rear, and beat is the
 * cycle's phase in radians.
 */
#include "FishFigure.h"

#include <algorithm>

namespace artgen {

namespace {

const int kSamples = 64;
const double kTau = 2 * M_PI;

// Returns the half-width at u as a fraction of the kind's halfWidth. Apart from the turtle's
// near-ellipse, it rises from 0 at the nose to 1 at widestAt, then falls to stalk at the rear, so
// widestAt must stay below 1. With stalk 0.2 and exponent 1.15, halfway down the rear part gives
// 0.2 + 0.8 * 0.67, about 0.74.
double profile(const FishKind& k, double u) {
    if (k.body == Body::Turtle) {
        double c = (u - 0.5) / 0.5;
        return std::sqrt(std::max(0.0, 1 - c * c)) * (1 - 0.08 * u);
    }
    double m = k.widestAt;
    if (u < m)
        return std::pow(std::sin(M_PI / 2 * u / m), k.headExp);
    double t = (u - m) / (1 - m);
    double exp = k.body == Body::Ray ? 1.6 : (k.body == Body::Eel ? 1.4 : 1.15);
    return k.stalk + (1 - k.stalk) * std::pow(std::cos(M_PI / 2 * t), exp);
}

// A fin blade from base along dir: style 0 leaf, 1 swept triangle, 2 paddle.
Poly blade(V base, V dir, double len, double wid, double bend, int style) {
    V perp{-dir.y, dir.x};
    const int n = 14;
    Poly a, b;
    for (int i = 0; i <= n; ++i) {
        double s = double(i) / n;
        // The sideways bend grows with the square of s, so the blade leaves its base along dir and
        // its tip ends up bend * len to the side. dir must have length 1 for len to hold.
        V p = base + dir * (len * s) + perp * (bend * len * s * s);
        double h;
        // The swept blade starts at 0.4 of its half-width, is near full by s = 0.1 and tapers to a
        // point. The paddle keeps some width at both ends, and the leaf closes to a point at both.
        if (style == 1)
            h = wid * 0.5 * std::pow(1 - s, 0.9) * std::min(1.0, s * 6 + 0.4);
        else if (style == 2)
            h = wid * 0.5 * std::pow(std::sin(M_PI * std::min(1.0, s * 0.85 + 0.12)), 0.6);
        else
            h = wid * 0.5 * std::pow(std::sin(M_PI * s), 0.8);
        a.push_back(p + perp * h);
        b.push_back(p - perp * h);
    }
    Poly out = a;
    for (int i = n; i >= 0; --i)
        out.push_back(b[size_t(i)]);
    return out;
}

// Tail fin in its own frame (x lateral, y backwards), mapped onto the stalk.
Poly tailFin(const FishKind& k, V base, V back, double stalkHalf) {
    V side{back.y, -back.x};
    double T = k.tailShare * k.length, S = k.tailSpan * k.halfWidth;
    Poly loc;
    // The outline starts one unit inside the body, at the stalk's own width, so no seam opens
    // between body and tail.
    V s0{-stalkHalf, -1};
    loc.push_back(s0);
    switch (k.tail) {
    case Tail::Fork:
        appendQuad(loc, s0, {-S * 0.55, T * 0.4}, {-S, T}, 8);
        appendQuad(loc, {-S, T}, {-S * 0.25, T * 0.62}, {0, T * 0.46}, 8);
        appendQuad(loc, {0, T * 0.46}, {S * 0.25, T * 0.62}, {S, T}, 8);
        appendQuad(loc, {S, T}, {S * 0.55, T * 0.4}, {stalkHalf, -1}, 8);
        break;
    case Tail::Round:
        for (int i = 0; i <= 20; ++i) {
            double a = (-1 + i / 10.0) * M_PI / 2 * 0.92;
            loc.push_back({S * std::sin(a), T * (0.28 + 0.72 * std::cos(a))});
        }
        loc.push_back({stalkHalf, -1});
        break;
    case Tail::Lunate:
        appendQuad(loc, s0, {-S * 0.45, T * 0.25}, {-S, T * 1.0}, 8);
        appendQuad(loc, {-S, T}, {-S * 0.2, T * 0.45}, {0, T * 0.5}, 8);
        appendQuad(loc, {0, T * 0.5}, {S * 0.2, T * 0.45}, {S, T}, 8);
        appendQuad(loc, {S, T}, {S * 0.45, T * 0.25}, {stalkHalf, -1}, 8);
        break;
    case Tail::Flukes:
        appendQuad(loc, s0, {-S * 0.6, T * 0.05}, {-S, T * 0.8}, 8);
        appendQuad(loc, {-S, T * 0.8}, {-S * 0.45, T * 0.62}, {0, T * 0.9}, 8);
        appendQuad(loc, {0, T * 0.9}, {S * 0.45, T * 0.62}, {S, T * 0.8}, 8);
        appendQuad(loc, {S, T * 0.8}, {S * 0.6, T * 0.05}, {stalkHalf, -1}, 8);
        break;
    case Tail::Whip:
    case Tail::None:
        return {};
    }
    Poly out;
    for (V p : loc)
        out.push_back(base + side * p.x + back * p.y);
    return out;
}

} // namespace

V FishFigure::at(double u) const {
    // Maps u onto the samples and blends the two neighbours. Capping i at size - 2 keeps i + 1
    // valid: with 65 samples, u = 1 gives i = 63 and t = 1, which is the last point. The spine
    // must already be filled.
    double f = std::clamp(u, 0.0, 1.0) * (spine.size() - 1);
    size_t i = std::min(size_t(f), spine.size() - 2);
    double t = f - i;
    return spine[i] * (1 - t) + spine[i + 1] * t;
}

V FishFigure::normalAt(double u) const {
    double f = std::clamp(u, 0.0, 1.0) * (normal.size() - 1);
    size_t i = std::min(size_t(f), normal.size() - 2);
    double t = f - i;
    // A blend of two unit vectors comes out shorter than 1, so it is normalised again.
    return unit(normal[i] * (1 - t) + normal[i + 1] * t);
}

double FishFigure::widthAt(double u) const {
    double f = std::clamp(u, 0.0, 1.0) * (width.size() - 1);
    size_t i = std::min(size_t(f), width.size() - 2);
    double t = f - i;
    return width[i] * (1 - t) + width[i + 1] * t;
}

namespace {

// The spine swings with the beat; the outline is the spine widened by the body's profile.
void shapeBody(FishFigure& f, const FishKind& k, double beat, double swing) {
    const double L = k.length, W = k.halfWidth;
    double bodyStart = 0, bodyLen = L * (1 - k.tailShare);
    if (k.body == Body::Turtle) {
        bodyStart = 0.17 * L;
        bodyLen = 0.72 * L;
    }
    double widthScale = 1;
    if (k.body == Body::Ray)
        widthScale = 1 - 0.09 * (0.5 + 0.5 * std::sin(beat)); // wings rise and fall
    if (k.body == Body::Puffer)
        widthScale = 1 + 0.025 * std::sin(beat);

    for (int i = 0; i <= kSamples; ++i) {
        double u = double(i) / kSamples;
        // The wave is zero at the nose and grows towards the tail, and the phase lag of 0.75 turn
        // makes it travel backwards. With a length of 200 and a kind swing of 0.05, the sway
        // reaches 10 at the rear but only about 2.9 at mid-body.
        double lateral = swing * k.swing * L * std::pow(u, 1.8) * std::sin(beat - kTau * 0.75 * u);
        // The head yaws a little against the tail, as a real swimmer does.
        lateral -= swing * k.swing * L * 0.12 * std::pow(1 - u, 2) * std::sin(beat);
        f.spine.push_back({lateral, bodyStart + u * bodyLen});
        f.width.push_back(W * widthScale * profile(k, u));
    }
    for (int i = 0; i <= kSamples; ++i) {
        // The direction comes from the samples on either side, so the spine has to be complete
        // first; at the ends the clamped index falls back to a one-sided difference.
        V t = unit(f.spine[size_t(std::min(i + 1, kSamples))] - f.spine[size_t(std::max(i - 1, 0))]);
        f.normal.push_back({t.y, -t.x});
    }
    for (int i = 0; i <= kSamples; ++i)
        f.body.push_back(f.spine[size_t(i)] + f.normal[size_t(i)] * f.width[size_t(i)]);
    for (int i = kSamples; i >= 0; --i)
        f.body.push_back(f.spine[size_t(i)] - f.normal[size_t(i)] * f.width[size_t(i)]);
}

void addTail(FishFigure& f, const FishKind& k, double beat, double swing) {
    const double L = k.length;
    V end = f.spine.back();
    V back = unit(f.spine.back() - f.spine[kSamples - 2]);
    // The fin turns up to 0.3 radian further than the body's end and lags 0.9 radian behind it, as
    // if dragged through the water.
    back = rotate(back, swing * 0.3 * std::sin(beat - kTau * 0.75 - 0.9));
    f.tail = tailFin(k, end, back, f.width.back());
    if (k.tail == Tail::Whip) {
        // A ray's whip tail continues the body's wave, thinning to a point.
        Poly a, b;
        double T = k.tailShare * L;
        for (int i = 0; i <= 16; ++i) {
            double s = i / 16.0;
            // At s = 0 the phase equals that of the body's last sample, and the square of s lets
            // the sway start from nothing, so the whip joins without a kink.
            double lateral = swing * 0.06 * L * s * s * std::sin(beat - kTau * (0.75 + 0.5 * s));
            V p = end + back * (T * s) + V{back.y, -back.x} * lateral;
            double h = 2.2 * (1 - s) + 0.4;
            a.push_back(p + V{back.y, -back.x} * h);
            b.push_back(p - V{back.y, -back.x} * h);
        }
        f.tail = a;
        for (auto it = b.rbegin(); it != b.rend(); ++it)
            f.tail.push_back(*it);
    }
}

void addFins(FishFigure& f, const FishKind& k, double beat) {
    const double L = k.length, W = k.halfWidth;
    // Pectoral fins, mirrored; their flap is part of the swimming cycle.
    auto pair = [&](double u, double angleDeg, double flapDeg, double len, double wid, double bend, int style,
                    double phaseShift) {
        V base = f.at(u);
        V n = f.normalAt(u);
        V tangent{-n.y, n.x};
        double w = f.widthAt(u) * 0.8;
        for (int side = -1; side <= 1; side += 2) {
            // The angle is measured from the backward direction. Multiplying angle, offset and
            // bend by side mirrors the fin, and attaching it at 80 percent of the half-width hides
            // its root inside the body.
            double a = (angleDeg + flapDeg * std::sin(beat + phaseShift)) * M_PI / 180 * side;
            V dir = rotate(tangent, -a);
            f.fins.push_back(blade(base + n * (w * side), dir, len, wid, bend * side, style));
        }
    };
    double finLen = k.finLength * W;
    switch (k.body) {
    case Body::Fish:
    case Body::Puffer:
    case Body::Eel:
        if (k.extra == Extra::FanFins) {
            // Five blades a side fan out from 35 to 103 degrees, each shorter than the one before
            // and 0.3 radian further along in the beat, which sends a ripple through the fan.
            for (int r = 0; r < 5; ++r)
                pair(k.finAt + 0.01 * r, 35 + r * 17, 8, finLen * (1 - 0.08 * r), finLen * 0.2, 0.1, 0,
                     r * 0.3);
        } else {
            pair(k.finAt, 52, 16, finLen, finLen * 0.42, 0.15, 0, 0);
        }
        if (k.extra == Extra::Trailers)
            pair(0.5, 14, 5, L * 0.55, W * 0.35, 0.05, 1, -1.5);
        else if (k.body != Body::Puffer)
            pair(0.55, 38, 10, finLen * 0.5, finLen * 0.25, 0.1, 0, -1.2);
        break;
    case Body::Shark:
        pair(k.finAt, 62, 10, finLen, finLen * 0.45, 0.35, 1, 0);
        pair(0.7, 40, 8, finLen * 0.35, finLen * 0.2, 0.2, 1, -1);
        break;
    case Body::Whale:
        pair(k.finAt, 58, 14, finLen, finLen * 0.42, 0.25, 2, 0);
        break;
    case Body::Turtle:
        pair(0.22, 72, 32, finLen, W * 0.55, 0.45, 2, 0);
        // The rear flippers beat half a cycle apart from the front ones.
        pair(0.86, 42, 12, W * 0.55, W * 0.35, 0.2, 2, M_PI);
        break;
    case Body::Ray:
        break;
    }

    if ((k.body == Body::Shark && k.extra != Extra::Hammer) ||
        (k.body == Body::Whale && k.mark == Mark::Patches)) {
        // The dorsal fin seen from above: a narrow blade along the back.
        V base = f.at(0.4);
        V n = f.normalAt(0.4);
        f.topFins.push_back(blade(base, V{-n.y, n.x}, L * 0.14, W * 0.28, 0, 1));
    }
}

// Eyes, then what a kind grows on its head (a bill, a hammer, a turtle's head), which may move them.
void addHead(FishFigure& f, const FishKind& k, double beat, double swing) {
    const double L = k.length, W = k.halfWidth;
    double eyeU = k.eyeAt;
    f.eyeRadius = std::max(1.8, k.eyeSize * W);
    for (int side = -1; side <= 1; side += 2) {
        double w = f.widthAt(eyeU);
        f.eyes[side < 0 ? 0 : 1] = f.at(eyeU) + f.normalAt(eyeU) * (w * 0.72 * side);
    }

    switch (k.extra) {
    case Extra::Bill: {
        V tip = f.at(0) + V{0, -L * (k.body == Body::Shark ? 0.26 : 0.3)};
        V n = f.normalAt(0.03);
        double w = f.widthAt(0.05) * 0.6;
        f.bodyParts.push_back({f.at(0.06) + n * w, tip, f.at(0.06) - n * w});
        break;
    }
    case Extra::Hammer: {
        double y0 = f.at(0.02).y, h = L * 0.06, span = W * 2.1;
        V c = f.at(0.04);
        Poly bar;
        // Each curve starts at bar.back(), which keeps the outline unbroken from the left end
        // along the front to the right end and back behind.
        appendQuad(bar, {c.x - span, y0 + h * 0.9}, {c.x - span * 1.05, y0}, {c.x - span * 0.6, y0 - h * 0.1},
                   6);
        appendQuad(bar, bar.back(), {c.x, y0 - h * 0.5}, {c.x + span * 0.6, y0 - h * 0.1}, 6);
        appendQuad(bar, bar.back(), {c.x + span * 1.05, y0}, {c.x + span, y0 + h * 0.9}, 6);
        appendQuad(bar, bar.back(), {c.x + span * 0.5, y0 + h * 1.3}, {c.x, y0 + h * 1.6}, 6);
        appendQuad(bar, bar.back(), {c.x - span * 0.5, y0 + h * 1.3}, {c.x - span, y0 + h * 0.9}, 6);
        f.bodyParts.push_back(bar);
        f.eyes[0] = {c.x - span * 0.92, y0 + h * 0.55};
        f.eyes[1] = {c.x + span * 0.92, y0 + h * 0.55};
        break;
    }
    default:
        break;
    }
    if (k.body == Body::Turtle) {
        Poly head;
        double cy = L * 0.1, ry = L * 0.1, rx = W * 0.34;
        double nod = swing * 0.04 * W * std::sin(beat);
        for (int i = 0; i < 24; ++i) {
            double a = i * kTau / 24;
            // Stretching only the rear half by 1.3 forms a neck: the head spans y from 0 to 0.23
            // L, while the shell starts at 0.17 L, so the two overlap.
            head.push_back({nod + rx * std::cos(a), cy + ry * std::sin(a) * (std::sin(a) < 0 ? 1 : 1.3)});
        }
        f.bodyParts.push_back(head);
        f.eyes[0] = {nod - rx * 0.55, cy - ry * 0.25};
        f.eyes[1] = {nod + rx * 0.55, cy - ry * 0.25};
        // This replaces whatever addTail made, so it has to run after it.
        f.tail = {f.at(0.97) + V{-W * 0.12, 0}, f.at(1) + V{0, L * 0.1}, f.at(0.97) + V{W * 0.12, 0}};
    }
}

} // namespace

// phase counts in whole cycles and swing scales the sideways motion, with 0 giving a straight
// spine. shapeBody must come first because the other steps read its samples, and addHead last
// because it overrides the eyes and, for a turtle, the tail. The fins take no swing and follow the
// beat alone.
FishFigure buildFigure(const FishKind& k, double phase, double swing) {
    FishFigure f;
    const double beat = kTau * phase;
    shapeBody(f, k, beat, swing);
    addTail(f, k, beat, swing);
    addFins(f, k, beat);
    addHead(f, k, beat, swing);
    return f;
}

} // namespace artgen
