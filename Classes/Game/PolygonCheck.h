#pragma once
// Box2D asserts on polygons it cannot hull (fewer than three distinct points once it welds points
// closer than half its linear slop, all points on one line, more than eight). Everything that
// builds polygons from data or art sizes checks first.
#include <box2d/box2d.h>

#include <cmath>

inline bool isUsablePolygon(const b2Vec2* pts, int count) {
    if (count < 3 || count > b2_maxPolygonVertices)
        return false;
    b2Vec2 unique[b2_maxPolygonVertices];
    int n = 0;
    const float weld = 0.5f * b2_linearSlop;
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(pts[i].x) || !std::isfinite(pts[i].y))
            return false;
        bool seen = false;
        for (int j = 0; j < n && !seen; ++j)
            seen = b2DistanceSquared(pts[i], unique[j]) < weld * weld;
        if (!seen)
            unique[n++] = pts[i];
    }
    float best = 0.f;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            for (int k = j + 1; k < n; ++k) {
                const float area = std::fabs(b2Cross(unique[j] - unique[i], unique[k] - unique[i])) * 0.5f;
                if (area > best)
                    best = area;
            }
    return best > 1e-4f;
}
