/*
 * Shows a texture, a rectangle of one or a sprite frame as a single quad. The setters all end in
 * setPicture, which swaps the retained texture and the Picture, and then set the content size from
 * the new picture. draw works from that Picture and the current content size, so resizing the node
 * stretches the image. A frame is held only while it is the source; choosing a plain texture or
 * rectangle lets it go.
 */
#include "engine/nodes/Sprite.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

#include <utility>

namespace eng {

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    Sprite* s = create();
    // The result is ignored on purpose of the return value: a failed load still returns the
    // sprite, just without a picture.
    if (s)
        s->initWithFile(file);
    return s;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Sprite* s = create();
    if (s)
        s->initWithTexture(TextureCache::getInstance()->addImage(file), rect);
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* s = create();
    if (s)
        s->setTexture(texture);
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    Sprite* s = create();
    if (s)
        s->initWithTexture(texture, rect);
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* s = create();
    if (s)
        s->initWithSpriteFrame(frame);
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

Sprite::~Sprite() {
    if (m_texture)
        m_texture->release();
    if (m_frame)
        m_frame->release();
}

bool Sprite::init() {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* t = TextureCache::getInstance()->addImage(file);
    if (!t)
        return false;
    setTexture(t);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture)
        return false;
    // The texture must be set first, because setTextureRect works on the texture already in
    // m_picture and does nothing without one.
    setTexture(texture);
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame)
        return false;
    setSpriteFrame(frame);
    return true;
}

// Retains the new texture before releasing the old one. They may be the same object, as when
// setTextureRect picks another part of the current texture, and releasing first could destroy it.
void Sprite::setPicture(const Picture& picture, Texture2D* retainTexture) {
    if (retainTexture)
        retainTexture->retain();
    if (m_texture)
        m_texture->release();
    m_texture = retainTexture;
    m_picture = picture;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // Setting the frame already shown returns here too, so a content size changed since then is
    // not reset.
    if (!frame || frame == m_frame)
        return;
    frame->retain();
    if (m_frame)
        m_frame->release();
    m_frame = frame;
    setPicture(pictureFromFrame(frame), frame->getTexture());
    m_textureRect = frame->getRect();
    setContentSize(frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name) {
    setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

void Sprite::setTexture(Texture2D* texture) {
    if (!texture)
        return;
    if (m_frame)
        m_frame->release();
    m_frame = nullptr;
    Rect whole(0, 0, static_cast<float>(texture->getPixelsWide()),
               static_cast<float>(texture->getPixelsHigh()));
    setPicture(pictureFromTextureRect(texture, whole), texture);
    m_textureRect = whole;
    setContentSize(m_picture.original);
}

void Sprite::setTexture(const std::string& file) { setTexture(TextureCache::getInstance()->addImage(file)); }

void Sprite::setTextureRect(const Rect& rect) {
    Texture2D* texture = m_picture.texture;
    if (!texture)
        return;
    // The frame can be released before the texture is used again, since m_texture holds a
    // reference of its own.
    if (m_frame) {
        m_frame->release();
        m_frame = nullptr;
    }
    m_textureRect = rect;
    setPicture(pictureFromTextureRect(texture, rect), texture);
    setContentSize(m_picture.original);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& world) {
    if (!m_picture.texture || getDisplayedOpacity() == 0)
        return;
    const Rect& r = m_picture.trimmed;
    if (r.size.width <= 0.f || r.size.height <= 0.f)
        return;
    Size cs = getContentSize();
    // Untrimmed pictures fill the content size (the node may have been resized); trimmed ones keep
    // their place inside the source scaled the same way.
    float sx = m_picture.original.width > 0.f ? cs.width / m_picture.original.width : 1.f;
    float sy = m_picture.original.height > 0.f ? cs.height / m_picture.original.height : 1.f;
    // Scales the trimmed rectangle with the node: an original width of 100 drawn at content width
    // 200 gives sx = 2, so pixels stored at x 10 to 40 land at 20 to 80.
    Rect local(r.origin.x * sx, r.origin.y * sy, r.size.width * sx, r.size.height * sy);
    // Mirrors the rectangle within the content width as well as the UVs; otherwise a frame with
    // uneven trimmed margins would shift when flipped. At width 100, x 10 to 40 becomes 60 to 90.
    if (m_flipX)
        local.origin.x = cs.width - local.getMaxX();
    // Swapping the u ends mirrors the image while the corner positions keep their order.
    float u0 = m_flipX ? 1.f : 0.f, u1 = 1.f - u0;
    const Vec2 corners[4] = {{local.getMinX(), local.getMinY()},
                             {local.getMaxX(), local.getMinY()},
                             {local.getMinX(), local.getMaxY()},
                             {local.getMaxX(), local.getMaxY()}};
    const Vec2 uv[4] = {m_picture.uv.at(u0, 0.f), m_picture.uv.at(u1, 0.f), m_picture.uv.at(u0, 1.f),
                        m_picture.uv.at(u1, 1.f)};
    const Color4B color = drawColor(getDisplayedColor(), getDisplayedOpacity());
    // Corners run bottom-left, bottom-right, top-left, top-right, the order the index list below
    // relies on. The vertices are rebuilt on each draw, so colour, opacity and transform changes
    // need no dirty flag.
    for (int i = 0; i < 4; ++i)
        m_quad[i] = {world.apply(corners[i]), uv[i], color};
    static const uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
    renderer.drawTriangles(m_picture.texture, m_quad, 4, kQuadIndices, 6, m_blend);
}

} // namespace eng
