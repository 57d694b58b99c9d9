#pragma once
// Box2D asserts on polygons it cannot hull (fewer than three distinct points, all points on one
// line, more than eight). Everything that builds polygons from data or art sizes checks first.
#include <box2d/box2d.h>

#include <cmath>

inline bool isUsablePolygon(const b2Vec2* pts, int count)
{
    if (count < 3 || count > b2_maxPolygonVertices) return false;
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(pts[i].x) || !std::isfinite(pts[i].y)) return false;
    float best = 0.f;
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            for (int k = j + 1; k < count; ++k) {
                float area = std::fabs(b2Cross(pts[j] - pts[i], pts[k] - pts[i])) * 0.5f;
                if (area > best) best = area;
            }
    return best > 1e-4f;
}
