#pragma once
// Plane geometry for outlines: points, polygons, convex hulls and their simplification.
#include <cmath>
#include <vector>

namespace artgen {

struct V {
    double x = 0, y = 0;
};
inline V operator+(V a, V b) { return {a.x + b.x, a.y + b.y}; }
inline V operator-(V a, V b) { return {a.x - b.x, a.y - b.y}; }
inline V operator*(V a, double s) { return {a.x * s, a.y * s}; }
inline double cross(V a, V b) { return a.x * b.y - a.y * b.x; }
inline double length(V a) { return std::sqrt(a.x * a.x + a.y * a.y); }
inline V unit(V a) {
    double l = length(a);
    return l > 1e-12 ? a * (1 / l) : V{0, 1};
}
inline V rotate(V a, double radians) {
    double c = std::cos(radians), s = std::sin(radians);
    return {a.x * c - a.y * s, a.x * s + a.y * c};
}

using Poly = std::vector<V>;

// Quadratic Bezier from a through control c to b, appended without its first point.
void appendQuad(Poly& out, V a, V c, V b, int steps);
Poly convexHull(Poly pts);                        // counter-clockwise in a y-up frame
Poly reduceConvex(Poly hull, size_t maxVertices); // drops the vertices that cost the least area
double polygonArea(const Poly& p);

} // namespace artgen
