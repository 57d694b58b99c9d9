/*
 * Draws part of a sprite's picture, and holds the actions that animate how much of it shows. The
 * timer keeps a reference to the sprite and reads its picture, colour and blend mode at each draw.
 * The visible shape comes from the progress geometry in fractions of the content, and is then
 * mapped twice, to local points and to texture coordinates. The actions only call setPercentage()
 * on their target, so its clamp also covers them.
 */
#include "engine/nodes/ProgressTimer.h"

#include "engine/nodes/ProgressGeometry.h"
#include "engine/nodes/Sprite.h"

#include <algorithm>

namespace eng {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    ProgressTimer* p = createAutoreleased<ProgressTimer>();
    if (p)
        p->setSprite(sprite);
    return p;
}

ProgressTimer::~ProgressTimer() {
    if (m_sprite)
        m_sprite->release();
}

bool ProgressTimer::init() {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    // Retain comes before release so that setting the same sprite again cannot destroy it in
    // between.
    if (sprite)
        sprite->retain();
    if (m_sprite)
        m_sprite->release();
    m_sprite = sprite;
    // The size is taken once, here. Resizing the sprite later does not resize the timer.
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setPercentage(float percent) { m_percentage = std::min(100.f, std::max(0.f, percent)); }

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& world) {
    if (!m_sprite || !m_sprite->getTexture() || m_percentage <= 0.f)
        return;
    const Picture& pic = m_sprite->getPicture();
    Size cs = getContentSize();
    if (cs.width <= 0.f || cs.height <= 0.f)
        return;
    // The sprite's own colour and opacity tint the timer as well as the timer's.
    const Color3B& a = getDisplayedColor();
    const Color3B& b = m_sprite->getColor();
    // The products are computed as int and divided by 255, so they cannot overflow a byte: 128
    // with 128 gives 64, and 255 leaves the other factor unchanged.
    Color4B color(static_cast<uint8_t>(a.r * b.r / 255), static_cast<uint8_t>(a.g * b.g / 255),
                  static_cast<uint8_t>(a.b * b.b / 255),
                  static_cast<uint8_t>(getDisplayedOpacity() * m_sprite->getOpacity() / 255));
    // Fractions of the content map onto the picture through its trimmed rectangle.
    const Rect& t = pic.trimmed;
    // Content points per picture point, so a resized timer stretches its picture. An empty
    // original size falls back to 1 to avoid dividing by zero.
    float sx = pic.original.width > 0.f ? cs.width / pic.original.width : 1.f;
    float sy = pic.original.height > 0.f ? cs.height / pic.original.height : 1.f;
    auto toLocal = [&](const Vec2& f) { return Vec2(f.x * cs.width, f.y * cs.height); };
    auto toUV = [&](const Vec2& f) {
        // Take an original 100 wide, trimmed to 80 starting at 10, shown 200 wide: sx is 2, and
        // fraction 0.5 gives (50 - 10) / 80 = 0.5. Points in the trimmed margin clamp to the
        // nearest edge.
        float u = t.size.width > 0.f ? (f.x * cs.width / sx - t.origin.x) / t.size.width : 0.f;
        float v = t.size.height > 0.f ? (f.y * cs.height / sy - t.origin.y) / t.size.height : 0.f;
        return pic.uv.at(std::min(1.f, std::max(0.f, u)), std::min(1.f, std::max(0.f, v)));
    };
    m_triangles.clear();
    if (m_type == Type::Radial) {
        std::vector<Vec2> fan = radialProgressFan(m_percentage, m_reversed, m_midpoint);
        std::vector<Vec2> local, uv;
        for (const Vec2& f : fan) {
            local.push_back(toLocal(f));
            uv.push_back(toUV(f));
        }
        m_triangles.addFan(world, local.data(), uv.data(), static_cast<int>(local.size()), color);
    } else {
        Rect r = barProgressRect(m_percentage, m_midpoint, m_barChangeRate);
        // Corner order is bottom-left, bottom-right, top-left, top-right, as addQuad() requires.
        Vec2 f[4] = {{r.getMinX(), r.getMinY()},
                     {r.getMaxX(), r.getMinY()},
                     {r.getMinX(), r.getMaxY()},
                     {r.getMaxX(), r.getMaxY()}};
        Vec2 local[4], uv[4];
        for (int i = 0; i < 4; ++i) {
            local[i] = toLocal(f[i]);
            uv[i] = toUV(f[i]);
        }
        m_triangles.addQuad(world, local, uv, color);
    }
    m_triangles.draw(renderer, pic.texture, m_sprite->getBlendMode());
}

ProgressTo* ProgressTo::create(float duration, float percent) {
    auto* a = createAutoreleased<ProgressTo>(duration);
    a->m_to = percent;
    return a;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    // The start is read when the action starts, not when it is created, so actions run in sequence
    // continue from each other. On a node that is not a timer, update() does nothing.
    m_from = timer ? timer->getPercentage() : 0.f;
    // A full timer asked to go to full again starts over from empty.
    if (m_from >= 100.f && m_to >= 100.f)
        m_from = 0.f;
}

void ProgressTo::update(float progress) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(m_target))
        timer->setPercentage(m_from + (m_to - m_from) * progress);
}

// The start percentage is unknown until the action runs, so there is none to return to, and the
// reverse heads for the same target.
ProgressTo* ProgressTo::reverse() const { return clone(); }

ProgressFromTo* ProgressFromTo::create(float duration, float from, float to) {
    auto* a = createAutoreleased<ProgressFromTo>(duration);
    a->m_from = from;
    a->m_to = to;
    return a;
}

// Both ends are fixed at creation, so every run begins at the same value: from 20 to 80, progress
// 0.5 sets 50.
void ProgressFromTo::update(float progress) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(m_target))
        timer->setPercentage(m_from + (m_to - m_from) * progress);
}

} // namespace eng
