/*
 * Describes pictures on a texture and turns their pixel rectangles into texture coordinates. The
 * short factory fills in defaults for the long one. Texture rectangles count y down from the
 * texture's top edge, while the rectangle inside the source counts it up from the bottom left.
 */
#include "engine/render/SpriteFrame.h"

namespace eng {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    return createAutoreleased<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

// Takes a reference on the texture that the destructor gives back. A null texture is refused
// before any field is written.
bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize) {
    if (!texture)
        return false;
    m_texture = texture;
    m_texture->retain();
    m_rect = rect;
    m_rotated = rotated;
    m_offset = offset;
    m_originalSize = originalSize;
    return true;
}

SpriteFrame::~SpriteFrame() {
    // Still null when init refused its texture, so there is no reference to give back.
    if (m_texture)
        m_texture->release();
}

// Without a texture the divisors become 1, so the results stay in pixels.
void textureRectUVs(const Texture2D* texture, const Rect& rect, bool rotated, Vec2 out[4]) {
    float tw = texture ? static_cast<float>(texture->getPixelsWide()) : 1.f;
    float th = texture ? static_cast<float>(texture->getPixelsHigh()) : 1.f;
    float left = rect.origin.x / tw;
    float top = rect.origin.y / th;
    if (!rotated) {
        float right = (rect.origin.x + rect.size.width) / tw;
        float bottom = (rect.origin.y + rect.size.height) / th;
        out[0] = {left, bottom};
        out[1] = {right, bottom};
        out[2] = {left, top};
        out[3] = {right, top};
        return;
    }
    // Stored turned 90 degrees clockwise: the picture's width runs down the texture, its height across.
    float right = (rect.origin.x + rect.size.height) / tw;
    // A 30x40 picture at (10,20), stored turned on a 100x200 texture, covers 40 across and 30
    // down: left 0.1, right 0.5, top 0.1, bottom 0.25.
    float bottom = (rect.origin.y + rect.size.width) / th;
    out[0] = {left, top};     // picture bottom-left
    out[1] = {left, bottom};  // picture bottom-right
    out[2] = {right, top};    // picture top-left
    out[3] = {right, bottom}; // picture top-right
}

void SpriteFrame::getCornerUVs(Vec2 out[4]) const { textureRectUVs(m_texture, m_rect, m_rotated, out); }

Rect SpriteFrame::getTrimmedRectInSource() const {
    // The offset is measured between centres: 60x40 kept from 100x80 with offset (5,-10) starts at
    // (20+5, 20-10) = (25,10).
    float x = (m_originalSize.width - m_rect.size.width) * 0.5f + m_offset.x;
    float y = (m_originalSize.height - m_rect.size.height) * 0.5f + m_offset.y;
    return Rect(x, y, m_rect.size.width, m_rect.size.height);
}

} // namespace eng
