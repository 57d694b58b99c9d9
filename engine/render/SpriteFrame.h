#pragma once
// A named picture on a texture: the rectangle it occupies (in texture pixels, sizes as unrotated),
// whether it is stored turned 90 degrees clockwise, and how it sits inside its untrimmed source.
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/Texture2D.h"

namespace eng {

class SpriteFrame : public Ref {
public:
    /// The whole texture, or `rect` of it, unrotated and untrimmed.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return m_texture; }
    /// Rectangle in the texture, width and height as the picture stands (not as stored when rotated).
    const Rect& getRect() const { return m_rect; }
    bool isRotated() const { return m_rotated; }
    /// The untrimmed size: a sprite showing this frame has this content size.
    const Size& getOriginalSize() const { return m_originalSize; }

    /// Texture coordinates (0..1) of the picture's corners as it stands: bottom-left, bottom-right,
    /// top-left, top-right, taking the rotation into account.
    void getCornerUVs(Vec2 out[4]) const;
    /// Where the trimmed rectangle sits inside the source, in points (origin bottom left).
    Rect getTrimmedRectInSource() const;

    bool init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
              const Size& originalSize);

private:
    Texture2D* m_texture = nullptr;
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_offset;
    Size m_originalSize;
};

/// UVs for an unrotated rectangle of a texture (same corner order as SpriteFrame::getCornerUVs).
void textureRectUVs(const Texture2D* texture, const Rect& rect, bool rotated, Vec2 out[4]);

} // namespace eng
