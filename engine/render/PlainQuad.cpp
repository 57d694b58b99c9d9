#include "engine/render/PlainQuad.h"

#include <cmath>

namespace eng {

namespace {

// The first pixel whose centre lies at or right of `edge`: the triangle filler's own rule.
int firstCoveredPixel(float edge) { return static_cast<int>(std::ceil(edge - 0.5f)); }

// Far outside any picture (or not a number): such a quad is left to the triangles, whose filler
// copes, before it reaches an integer conversion.
bool reasonable(float v) { return std::fabs(v) < 1e7f; }

// One side of the quad: the pixels from p0 to p1 show the texels from t0 to t1 (in texels). At one
// texel a pixel, each pixel shows the texel under its centre, wherever the quad starts; stretched,
// the quad must start and end on whole texels for a scaled copy to sample as the triangles do.
bool mapAxis(float p0, float p1, float t0, float t1, int texSize, int& dst0, int& dstLen, int& src0,
             int& srcLen) {
    if (!reasonable(p0) || !reasonable(p1) || !reasonable(t0) || !reasonable(t1))
        return false;
    dst0 = firstCoveredPixel(p0);
    dstLen = firstCoveredPixel(p1) - dst0;
    if (dstLen <= 0 || t1 <= t0)
        return false;
    if (std::fabs((p1 - p0) - (t1 - t0)) < 1e-3f) {
        src0 = static_cast<int>(std::floor(t0 + (static_cast<float>(dst0) + 0.5f - p0)));
        srcLen = dstLen;
    } else {
        const float r0 = std::round(t0), r1 = std::round(t1);
        if (std::fabs(t0 - r0) > 1e-3f || std::fabs(t1 - r1) > 1e-3f)
            return false;
        src0 = static_cast<int>(r0);
        srcLen = static_cast<int>(r1) - src0;
    }
    return src0 >= 0 && srcLen > 0 && src0 + srcLen <= texSize;
}

bool sameColor(const Color4B& a, const Color4B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

} // namespace

bool findPlainQuad(const Vertex* v, int vertexCount, const int* idx, int texW, int texH, PlainQuad& out) {
    for (int i = 0; i < 6; ++i)
        if (idx[i] < 0 || idx[i] >= vertexCount)
            return false;
    // Two triangles (a b c) and (c b d), or (a b c) and (a c d): four corners, two of them shared.
    int corner[4];
    if (idx[3] == idx[2] && idx[4] == idx[1]) {
        corner[0] = idx[0], corner[1] = idx[1], corner[2] = idx[2], corner[3] = idx[5];
    } else if (idx[3] == idx[0] && idx[4] == idx[2]) {
        corner[0] = idx[1], corner[1] = idx[0], corner[2] = idx[2], corner[3] = idx[5];
    } else {
        return false;
    }
    // corner[0] and corner[3] are opposite; corner[1] and corner[2] are the shared diagonal.
    const Vertex& a = v[corner[0]];
    const Vertex& b = v[corner[1]];
    const Vertex& c = v[corner[2]];
    const Vertex& d = v[corner[3]];
    if (!sameColor(a.color, b.color) || !sameColor(a.color, c.color) || !sameColor(a.color, d.color))
        return false;
    // b and c share the diagonal's ends, so each of them shares an x with one of a, d and a y with
    // the other: that is an axis-aligned rectangle.
    const bool bSharesX = b.position.x == a.position.x && b.position.y == d.position.y &&
                          c.position.x == d.position.x && c.position.y == a.position.y;
    const bool bSharesY = b.position.y == a.position.y && b.position.x == d.position.x &&
                          c.position.y == d.position.y && c.position.x == a.position.x;
    if (!bSharesX && !bSharesY)
        return false;
    const Vertex& left = a.position.x <= d.position.x ? a : d;
    const Vertex& right = &left == &a ? d : a;
    const Vertex& top = a.position.y <= d.position.y ? a : d;
    const Vertex& bottom = &top == &a ? d : a;
    if (texW <= 0 || texH <= 0) {
        if (!reasonable(left.position.x) || !reasonable(right.position.x) || !reasonable(top.position.y) ||
            !reasonable(bottom.position.y))
            return false;
        const int x0 = firstCoveredPixel(left.position.x), y0 = firstCoveredPixel(top.position.y);
        out.x = x0, out.y = y0;
        out.w = firstCoveredPixel(right.position.x) - x0, out.h = firstCoveredPixel(bottom.position.y) - y0;
        out.srcX = out.srcY = 0;
        out.srcW = out.w, out.srcH = out.h;
        out.color = a.color;
        return out.w > 0 && out.h > 0;
    }
    // The picture follows the rectangle unturned: texture u changes only along x, v only along y.
    const Vertex& sameX = bSharesX ? b : c; // shares a's x
    const Vertex& sameY = bSharesX ? c : b; // shares a's y
    if (sameX.uv.x != a.uv.x || sameY.uv.y != a.uv.y || d.uv.x != sameY.uv.x || d.uv.y != sameX.uv.y)
        return false;
    // Mirrored pictures (u falling left to right, or v bottom to top) stay with the triangles.
    const float w = static_cast<float>(texW), h = static_cast<float>(texH);
    if (!mapAxis(left.position.x, right.position.x, left.uv.x * w, right.uv.x * w, texW, out.x, out.w,
                 out.srcX, out.srcW) ||
        !mapAxis(top.position.y, bottom.position.y, top.uv.y * h, bottom.uv.y * h, texH, out.y, out.h,
                 out.srcY, out.srcH))
        return false;
    out.color = a.color;
    return true;
}

} // namespace eng
