/*
 * Stands in for a real backend by storing the batches it is given and writing no pixels. Batches
 * stay readable after the frame ends, until the next one begins.
 */
#include "engine/render/NullRenderer.h"

#include "engine/base/Log.h"

namespace eng {

std::unique_ptr<TextureData> NullRenderer::createTexture(const uint8_t*, int width, int height) {
    if (width <= 0 || height <= 0)
        return nullptr;
    // An empty object, but not null, so the upload counts as accepted.
    return std::make_unique<TextureData>();
}

bool NullRenderer::saveScreenshot(const std::string& pngPath) {
    logWarning("render", "Renderer: the null renderer keeps no pixels; \"%s\" not written", pngPath.c_str());
    return false;
}

void NullRenderer::backendBeginFrame(const Color4B&, const PixelRect&) {
    for (Batch& b : m_batches) {
        // Clearing keeps the vector's capacity, and moving it to the spare list lets
        // backendDrawBatch refill it.
        b.vertices.clear();
        m_spare.push_back(std::move(b.vertices));
    }
    m_batches.clear();
}

void NullRenderer::backendDrawBatch(const Texture2D* texture, BlendMode blend, const Vertex* vertices,
                                    int vertexCount, const int*, int indexCount) {
    Batch b;
    b.texture = texture;
    b.blend = blend;
    if (!m_spare.empty()) {
        b.vertices = std::move(m_spare.back());
        m_spare.pop_back();
    }
    // The vertices are copied because the caller's array is only borrowed; of the indices just the
    // count is kept.
    b.vertices.assign(vertices, vertices + vertexCount);
    b.indexCount = indexCount;
    m_batches.push_back(std::move(b));
}

} // namespace eng
