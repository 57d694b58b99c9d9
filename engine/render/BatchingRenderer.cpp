/*
 * Collects triangles given in design coordinates into one growing batch and hands it to the
 * backend calls when texture or blend mode changes, before lines, or at the end of the frame.
 * Positions are turned into output pixels as they are added, using the scale and viewport that
 * updateViewport derives from the design and output sizes. A frame runs from beginFrame through
 * the draw calls to endFrame, which sends the last batch and then publishes the frame's counters.
 * Submission order is kept, since a batch only ever joins neighbouring submissions.
 */
#include "engine/render/BatchingRenderer.h"

#include <algorithm>
#include <cmath>

namespace eng {

// A size that is not positive is ignored and the previous one kept, because updateViewport divides
// by both sides.
void BatchingRenderer::setDesignSize(const Size& design) {
    if (design.width > 0.f && design.height > 0.f)
        m_design = design;
    updateViewport();
}

// Clamping to 1 keeps the scale above zero, so outputToDesign can divide by it even for a window
// reported as 0 pixels high.
void BatchingRenderer::setOutputSize(int pixelW, int pixelH) {
    m_output = Size(static_cast<float>(std::max(1, pixelW)), static_cast<float>(std::max(1, pixelH)));
    updateViewport();
}

void BatchingRenderer::updateViewport() {
    // The director sizes the design to the output's aspect at start, so it fills the output. An output
    // that changes shape later shows the whole design with bars rather than cropping its edges.
    m_scale = std::min(m_output.width / m_design.width, m_output.height / m_design.height);
    const float w = m_design.width * m_scale;
    const float h = m_design.height * m_scale;
    // For a 960x640 design on 1280x720, the scale is min(1.333, 1.125) = 1.125, the viewport is
    // 1080x720, and a 100 pixel bar is left on each side.
    m_viewport =
        Rect(std::floor((m_output.width - w) * 0.5f), std::floor((m_output.height - h) * 0.5f), w, h);
}

// Exact inverse of designToOutput. Design y grows upward and pixel y downward, so y is measured
// from the viewport's bottom edge: in the 1280x720 case, pixel (100, 720) is design (0, 0).
Vec2 BatchingRenderer::outputToDesign(const Vec2& pixel) const {
    return {(pixel.x - m_viewport.origin.x) / m_scale,
            (m_viewport.origin.y + m_viewport.size.height - pixel.y) / m_scale};
}

Vec2 BatchingRenderer::designToOutput(const Vec2& p) const {
    return {m_viewport.origin.x + p.x * m_scale,
            m_viewport.origin.y + m_viewport.size.height - p.y * m_scale};
}

BatchingRenderer::PixelRect BatchingRenderer::viewportClip() const {
    // Bars on every side stay black: art larger than the design (the sea) is cut at its edges.
    int x0 = std::max(0, static_cast<int>(m_viewport.origin.x));
    int x1 = std::min(static_cast<int>(m_output.width), static_cast<int>(std::lround(m_viewport.getMaxX())));
    int y0 = std::max(0, static_cast<int>(m_viewport.origin.y));
    int y1 = std::min(static_cast<int>(m_output.height), static_cast<int>(std::lround(m_viewport.getMaxY())));
    // Edges are clamped to the output first, and a negative width or height becomes 0.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void BatchingRenderer::beginFrame(const Color4B& clear) {
    m_stats = RenderStats();
    m_seenTextures.clear();
    m_lastDrawnTexture = nullptr;
    m_vertices.clear();
    m_indices.clear();
    m_batchTexture = nullptr;
    m_inFrame = true;
    backendBeginFrame(clear, viewportClip());
    backendSetClip(viewportClip());
}

void BatchingRenderer::endFrame() {
    // Must come before the counters are copied, or the last batch would be missing from
    // m_lastStats.
    flush();
    m_inFrame = false;
    m_lastStats = m_stats;
    backendEndFrame();
}

void BatchingRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices, int vertexCount,
                                     const uint16_t* indices, int indexCount, BlendMode blend) {
    if (!vertices || vertexCount <= 0 || !indices || indexCount < 3)
        return;
    // Cull what lies wholly outside the design area: off-screen nodes cost nothing.
    float minX = vertices[0].position.x, maxX = minX, minY = vertices[0].position.y, maxY = minY;
    for (int i = 1; i < vertexCount; ++i) {
        minX = std::min(minX, vertices[i].position.x);
        maxX = std::max(maxX, vertices[i].position.x);
        minY = std::min(minY, vertices[i].position.y);
        maxY = std::max(maxY, vertices[i].position.y);
    }
    // Only the bounding box is tested, in design units, so a shape that just touches an edge is
    // still drawn.
    if (maxX < 0.f || maxY < 0.f || minX > m_design.width || minY > m_design.height) {
        ++m_stats.culled;
        return;
    }
    // The pending batch has to go out before the texture and blend fields are overwritten, since
    // flush draws with them.
    if (!m_vertices.empty() && (texture != m_batchTexture || blend != m_batchBlend))
        flush();
    m_batchTexture = texture;
    m_batchBlend = blend;
    // Indices count from the submission's own first vertex. If the batch already holds 4 vertices,
    // index 2 becomes 6.
    int base = static_cast<int>(m_vertices.size());
    for (int i = 0; i < vertexCount; ++i) {
        Vertex v = vertices[i];
        v.position = designToOutput(v.position);
        m_vertices.push_back(v);
    }
    for (int i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount)
            continue; // a bad index would read past the submission
        m_indices.push_back(base + indices[i]);
    }
    // Keep whole triangles only.
    m_indices.resize(m_indices.size() - (m_indices.size() % 3));
    m_stats.triangles += indexCount / 3;
}

void BatchingRenderer::flush() {
    if (m_vertices.empty() || m_indices.empty()) {
        m_vertices.clear();
        m_indices.clear();
        return;
    }
    if (m_batchTexture != m_lastDrawnTexture) {
        // The first textured batch of a frame has nothing to switch from and is not counted.
        if (m_lastDrawnTexture)
            ++m_stats.textureSwitches;
        m_lastDrawnTexture = m_batchTexture;
    }
    if (m_batchTexture &&
        std::find(m_seenTextures.begin(), m_seenTextures.end(), m_batchTexture) == m_seenTextures.end()) {
        m_seenTextures.push_back(m_batchTexture);
        m_stats.textures = static_cast<int>(m_seenTextures.size());
    }
    ++m_stats.drawCalls;
    backendDrawBatch(m_batchTexture, m_batchBlend, m_vertices.data(), static_cast<int>(m_vertices.size()),
                     m_indices.data(), static_cast<int>(m_indices.size()));
    m_vertices.clear();
    m_indices.clear();
}

void BatchingRenderer::drawLines(const Vec2* points, int pointCount, const Color4B& color) {
    if (!points || pointCount < 2)
        return;
    // Sends the waiting triangles first, so that lines land on top of what was submitted earlier.
    flush();
    m_linePixels.resize(static_cast<size_t>(pointCount));
    for (int i = 0; i < pointCount; ++i)
        m_linePixels[i] = designToOutput(points[i]);
    ++m_stats.drawCalls;
    // An odd last point is left out: 5 points are passed on as 4.
    backendDrawLines(m_linePixels.data(), pointCount - (pointCount % 2), color);
}

} // namespace eng
