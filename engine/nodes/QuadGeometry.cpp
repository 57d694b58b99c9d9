/*
 * Builds the textured triangles that drawing nodes send to the renderer. A sprite frame or a
 * texture rectangle first becomes a Picture of UV corners and sizes, and addRect turns a region of
 * those corners into a quad. addQuad and addFan append transformed vertices and their indices,
 * which draw hands over in one call. The arrays pass through a spare store when lists are made and
 * destroyed, so their memory can outlive one list.
 */
#include "engine/nodes/QuadGeometry.h"

#include "engine/base/SpareStorage.h"

#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"

namespace eng {

// A null frame gives a Picture with a null texture. The texture pointer is stored without taking a
// reference, so whoever keeps the Picture must also keep the texture alive.
Picture pictureFromFrame(const SpriteFrame* frame) {
    Picture p;
    if (!frame)
        return p;
    p.texture = frame->getTexture();
    frame->getCornerUVs(p.uv.corner);
    p.trimmed = frame->getTrimmedRectInSource();
    p.original = frame->getOriginalSize();
    return p;
}

Picture pictureFromTextureRect(Texture2D* texture, const Rect& rect) {
    Picture p;
    p.texture = texture;
    textureRectUVs(texture, rect, false, p.uv.corner);
    // UVs come from the pixel rectangle, sizes are in points: 200 pixels at content scale 2 become
    // 100 points.
    float scale = texture ? texture->getContentScale() : 1.f;
    p.trimmed = Rect(0, 0, rect.size.width / scale, rect.size.height / scale);
    p.original = p.trimmed.size;
    return p;
}

namespace {
using SpareLists = SpareStorage<TriangleList::Storage, TriangleList::kSpareStorage>;
}

TriangleList::TriangleList() {
    Storage st = SpareLists::take();
    m_vertices.swap(st.vertices);
    m_indices.swap(st.indices);
}

TriangleList::~TriangleList() {
    Storage st;
    st.vertices.swap(m_vertices);
    st.indices.swap(m_indices);
    SpareLists::giveBack(st);
}

void TriangleList::releaseSpareStorage() { SpareLists::release(); }

size_t TriangleList::spareStorageCount() { return SpareLists::kept(); }

void TriangleList::addQuad(const AffineTransform& t, const Vec2 local[4], const Vec2 uv[4],
                           const Color4B& color) {
    // Indices are 16-bit: from 65531 vertices a quad still fits, its last index being 65534;
    // beyond that nothing is added.
    if (m_vertices.size() > 65531)
        return;
    auto base = static_cast<uint16_t>(m_vertices.size());
    for (int i = 0; i < 4; ++i)
        m_vertices.push_back({t.apply(local[i]), uv[i], color});
    // Two triangles sharing the diagonal from bottom-right (1) to top-left (2).
    const uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
    for (uint16_t i : idx)
        m_indices.push_back(static_cast<uint16_t>(base + i));
}

void TriangleList::addRect(const AffineTransform& t, const Rect& r, const PictureUV& uv, float u0, float v0,
                           float u1, float v1, const Color4B& color) {
    const Vec2 local[4] = {{r.getMinX(), r.getMinY()},
                           {r.getMaxX(), r.getMinY()},
                           {r.getMinX(), r.getMaxY()},
                           {r.getMaxX(), r.getMaxY()}};
    const Vec2 tex[4] = {uv.at(u0, v0), uv.at(u1, v0), uv.at(u0, v1), uv.at(u1, v1)};
    addQuad(t, local, tex, color);
}

void TriangleList::addFan(const AffineTransform& t, const Vec2* local, const Vec2* uv, int count,
                          const Color4B& color) {
    if (count < 3 || m_vertices.size() + count > 65535)
        return;
    auto base = static_cast<uint16_t>(m_vertices.size());
    for (int i = 0; i < count; ++i)
        m_vertices.push_back({t.apply(local[i]), uv[i], color});
    // Each triangle joins vertex 0 to two neighbouring edge points: five points give (0,1,2),
    // (0,2,3) and (0,3,4).
    for (int i = 1; i + 1 < count; ++i) {
        m_indices.push_back(base);
        m_indices.push_back(static_cast<uint16_t>(base + i));
        m_indices.push_back(static_cast<uint16_t>(base + i + 1));
    }
}

void TriangleList::draw(Renderer& renderer, const Texture2D* texture, BlendMode blend) const {
    if (m_indices.empty())
        return;
    renderer.drawTriangles(texture, m_vertices.data(), static_cast<int>(m_vertices.size()), m_indices.data(),
                           static_cast<int>(m_indices.size()), blend);
}

} // namespace eng
