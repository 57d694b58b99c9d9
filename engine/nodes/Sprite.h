#pragma once
// A picture on screen: a whole image file, a rectangle of a texture, or a sprite frame of a sheet.
// A missing image or frame leaves an empty sprite (logged once by the caches) that draws nothing,
// so a bad resource never takes the screen down with it.
#include "engine/nodes/QuadGeometry.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

#include <string>

namespace eng {

class Sprite : public Node {
public:
    /// An empty sprite: no picture, zero size.
    static Sprite* create();
    static Sprite* create(const std::string& file);
    /// `rect` in texture pixels, origin top left.
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);
    ~Sprite() override;

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture2D* texture, const Rect& rect);
    bool initWithSpriteFrame(SpriteFrame* frame);

    /// Shows another frame; the content size becomes the frame's untrimmed size. Null or an unknown
    /// name keeps the current picture.
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& name);
    /// The frame shown (null when the sprite shows a plain texture rectangle).
    SpriteFrame* getSpriteFrame() const { return m_frame; }

    /// Shows the whole texture.
    void setTexture(Texture2D* texture);
    void setTexture(const std::string& file);
    Texture2D* getTexture() const { return m_picture.texture; }
    /// A rectangle of the texture (pixels, origin top left, unrotated); the content size becomes its size.
    void setTextureRect(const Rect& rect);

    void setFlippedX(bool flipped) { m_flipX = flipped; }

    void setBlendMode(BlendMode mode) { m_blend = mode; }
    BlendMode getBlendMode() const { return m_blend; }
    /// Additive blending on (glows) or back to normal.
    void setAdditive(bool additive) { m_blend = additive ? BlendMode::Additive : BlendMode::Normal; }

    /// What the sprite shows (texture, UVs, trimmed rectangle); progress timers draw from it.
    const Picture& getPicture() const { return m_picture; }

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

    Sprite() = default;

private:
    void setPicture(const Picture& picture, Texture2D* retainTexture);

    Picture m_picture;
    Texture2D* m_texture = nullptr; // retained
    SpriteFrame* m_frame = nullptr; // retained
    Rect m_textureRect;
    bool m_flipX = false;
    BlendMode m_blend = BlendMode::Normal;
    // One quad, kept in the sprite itself: a sprite made for a shot or a coin allocates nothing to draw.
    Vertex m_quad[4];
};

} // namespace eng
