#include "engine/render/NullRenderer.h"

#include "engine/base/Log.h"

#include <algorithm>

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
    // Batch i takes back the buffer batch i had last frame: frames draw alike, so each buffer
    // settles at its own batch's size instead of wandering between batches and growing.
    if (m_spare.size() < m_batches.size())
        m_spare.resize(m_batches.size());
    for (size_t i = 0; i < m_batches.size(); ++i) {
        m_batches[i].vertices.clear();
        m_spare[i].swap(m_batches[i].vertices);
    }
    m_batches.clear();
}

void NullRenderer::backendDrawBatch(const Texture2D* texture, BlendMode blend, const Vertex* vertices,
                                    int vertexCount, const int*, int indexCount) {
    const size_t slot = m_batches.size();
    m_batches.emplace_back();
    Batch& b = m_batches.back();
    b.texture = texture;
    b.blend = blend;
    if (slot < m_spare.size())
        b.vertices.swap(m_spare[slot]);
    const size_t count = static_cast<size_t>(std::max(0, vertexCount));
    if (b.vertices.capacity() < count)
        b.vertices.reserve(count + count / 2); // room to grow, so a batch a little bigger next frame fits
    b.vertices.assign(vertices, vertices + count);
    b.indexCount = indexCount;
}

} // namespace eng
