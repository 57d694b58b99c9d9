#pragma once
// Spotting the quads a software backend can copy as a rectangle instead of filling two triangles:
// axis-aligned on screen, the picture neither turned nor mirrored, one colour at every corner.
#include "engine/render/Renderer.h"

namespace eng {

struct PlainQuad {
    int x = 0, y = 0, w = 0, h = 0;             ///< output pixels whose centres the quad covers
    int srcX = 0, srcY = 0, srcW = 0, srcH = 0; ///< texels it shows
    Color4B color;
};

/// Reads the six indices at `indices` (two triangles over four corners) as one rectangle of
/// `vertices` in output pixels, on a `texW` x `texH` picture (untextured: texW = texH = 0, the
/// coordinates are ignored and the source is as big as the quad). False when it is not one (turned,
/// mirrored, skewed, shaded per corner, or empty), or when the texels it shows are not whole.
bool findPlainQuad(const Vertex* vertices, int vertexCount, const int* indices, int texW, int texH,
                   PlainQuad& out);

} // namespace eng
