/*
 * Shows a sprite frame as a stretchable nine-patch node. The factories all funnel into
 * setFrameInternal(), which holds the frame and takes its picture, and then set the cap insets.
 * Until a size is set explicitly the node follows the size of each new frame; after that the size
 * stays. Layout happens in draw(), from the current picture, insets and content size.
 */
#include "engine/nodes/NinePatchSprite.h"

#include "engine/nodes/NinePatchLayout.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace eng {

NinePatchSprite* NinePatchSprite::create() { return createAutoreleased<NinePatchSprite>(); }

NinePatchSprite* NinePatchSprite::create(const std::string& file) { return create(file, Rect::ZERO); }

NinePatchSprite* NinePatchSprite::create(const std::string& file, const Rect& capInsets) {
    NinePatchSprite* n = create();
    Texture2D* t = TextureCache::getInstance()->addImage(file);
    if (t) {
        // The frame covers the full texture, measured in pixels.
        Rect whole(0, 0, static_cast<float>(t->getPixelsWide()), static_cast<float>(t->getPixelsHigh()));
        n->setFrameInternal(SpriteFrame::createWithTexture(t, whole));
    }
    n->setCapInsets(capInsets);
    return n;
}

NinePatchSprite* NinePatchSprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createWithSpriteFrame(frame, Rect::ZERO);
}

NinePatchSprite* NinePatchSprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    NinePatchSprite* n = create();
    n->setFrameInternal(frame);
    n->setCapInsets(capInsets);
    return n;
}

NinePatchSprite* NinePatchSprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrameName(name, Rect::ZERO);
}

NinePatchSprite* NinePatchSprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    // A null frame from the lookup is ignored by setFrameInternal(), which leaves a nine-patch
    // that draws nothing.
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name), capInsets);
}

NinePatchSprite::~NinePatchSprite() {
    if (m_frame)
        m_frame->release();
}

bool NinePatchSprite::init() {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

void NinePatchSprite::setFrameInternal(SpriteFrame* frame) {
    // Null keeps the current frame, which is how an unknown name leaves the picture unchanged.
    if (!frame)
        return;
    // Retain before release: if the same frame is set again, releasing first could destroy it
    // while it is still needed.
    frame->retain();
    if (m_frame)
        m_frame->release();
    m_frame = frame;
    m_picture = pictureFromFrame(frame);
    // The stored pixels are the picture: trimming is not part of a nine-patch's look.
    m_picture.trimmed.origin = Vec2::ZERO;
    m_triangles.clear();
    // Calls the base version on purpose. The override would set m_hasPreferredSize, and later
    // frames could then no longer resize the node.
    if (!m_hasPreferredSize)
        Node::setContentSize(m_picture.trimmed.size);
}

void NinePatchSprite::setSpriteFrame(SpriteFrame* frame) { setFrameInternal(frame); }

void NinePatchSprite::setSpriteFrame(const std::string& name) {
    setFrameInternal(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

void NinePatchSprite::setCapInsets(const Rect& capInsets) {
    m_capInsets = capInsets;
    m_triangles.clear();
}

void NinePatchSprite::setPreferredSize(const Size& size) { setContentSize(size); }

void NinePatchSprite::setContentSize(const Size& size) {
    // Set for good by any call, including one through setPreferredSize(), so later frame changes
    // keep this size.
    m_hasPreferredSize = true;
    Node::setContentSize(size);
    m_triangles.clear();
}

void NinePatchSprite::draw(Renderer& renderer, const AffineTransform& world) {
    if (!m_picture.texture || getDisplayedOpacity() == 0)
        return;
    // Rebuilt on every draw because the world transform and the displayed colour are baked into
    // the vertices.
    m_triangles.clear();
    Color4B color = drawColor(getDisplayedColor(), getDisplayedOpacity());
    layoutNinePatch(m_picture.trimmed.size, m_capInsets, getContentSize(), m_slices);
    for (const NinePatchSlice& s : m_slices)
        m_triangles.addRect(world, s.dest, m_picture.uv, s.u0, s.v0, s.u1, s.v1, color);
    m_triangles.draw(renderer, m_picture.texture, m_blend);
}

} // namespace eng
