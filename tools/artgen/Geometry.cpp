/*
 * Flattens quadratic curves into points, wraps a point set in its convex hull and thins that hull
 * to a vertex budget. Polygons are open lists: the hull does not repeat its first point, and
 * polygonArea closes the loop by itself.
 */
#include "Geometry.h"

#include <algorithm>

namespace artgen {

// Starting at i = 1 leaves out a, so chained curves don't double their joints; steps = 2 adds the
// points at t = 0.5 and t = 1, the latter being b.
void appendQuad(Poly& out, V a, V c, V b, int steps) {
    for (int i = 1; i <= steps; ++i) {
        double t = double(i) / steps, u = 1 - t;
        out.push_back(a * (u * u) + c * (2 * u * t) + b * (t * t));
    }
}

Poly convexHull(Poly pts) {
    std::sort(pts.begin(), pts.end(), [](V a, V b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(
        std::unique(pts.begin(), pts.end(),
                    [](V a, V b) { return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9; }),
        pts.end());
    if (pts.size() < 3)
        return pts;
    Poly hull(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(hull[k - 1] - hull[k - 2], pts[i] - hull[k - 2]) <= 1e-9)
            --k;
        hull[k++] = pts[i];
    }
    // The way back along the upper side; t keeps the finished lower chain from being popped.
    for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(hull[k - 1] - hull[k - 2], pts[i] - hull[k - 2]) <= 1e-9)
            --k;
        hull[k++] = pts[i];
    }
    // The upper chain ends on the starting point again, so that copy is dropped.
    hull.resize(k - 1);
    return hull;
}

double polygonArea(const Poly& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i)
        a += cross(p[i], p[(i + 1) % p.size()]);
    return a / 2;
}

Poly reduceConvex(Poly hull, size_t maxVertices) {
    // Removing a vertex of a convex polygon keeps it convex; take the one whose triangle is smallest.
    while (hull.size() > maxVertices) {
        size_t best = 0;
        double bestArea = 1e300;
        for (size_t i = 0; i < hull.size(); ++i) {
            V a = hull[(i + hull.size() - 1) % hull.size()], b = hull[i], c = hull[(i + 1) % hull.size()];
            double area = std::fabs(cross(b - a, c - a));
            if (area < bestArea) {
                bestArea = area;
                best = i;
            }
        }
        hull.erase(hull.begin() + long(best));
    }
    return hull;
}

} // namespace artgen
