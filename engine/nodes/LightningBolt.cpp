/*
 * Draws a jagged bolt as three additive strips laid over one shared path, and flashes it by
 * redrawing that path and fading the node. Setting the strike points or calling regenerate()
 * replaces m_path, and draw() turns it into quads, from the wide faint glow to the narrow white
 * core. The flash action works through the node's opacity, which draw() reads back as the strength
 * of all three strips.
 */
#include "engine/nodes/LightningBolt.h"

#include "engine/nodes/LightningPath.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {

LightningBolt* LightningBolt::create(const Vec2& from, const Vec2& to) {
    LightningBolt* b = createAutoreleased<LightningBolt>();
    if (b)
        b->setStrikePoints(from, to);
    return b;
}

bool LightningBolt::init() {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    return true;
}

void LightningBolt::setStrikePoints(const Vec2& from, const Vec2& to) {
    m_from = from;
    m_to = to;
    regenerate();
}

void LightningBolt::regenerate() {
    // Steps the seed so that each call gives another path; the unsigned multiplication simply
    // wraps. A 240 point bolt gets a first sideways jump of up to 43.2 and stops splitting below
    // 10, while short bolts fall back on 8 and 6.
    m_seed = m_seed * 1664525u + 1013904223u;
    float length = m_from.distance(m_to);
    m_path =
        makeLightningPath(m_from, m_to, std::max(8.f, length * 0.18f), std::max(6.f, length / 24.f), m_seed);
}

namespace {
// Brightest along the middle, fading to nothing at both edges: across a strip it reads as a glow.
Texture2D* glowProfile() {
    static Texture2D* texture = nullptr;
    if (!texture) {
        const int n = 32;
        std::vector<uint8_t> px(n * 2 * 4, 255);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < n; ++x) {
                float t = std::fabs((x + 0.5f) / n * 2.f - 1.f);
                // Squared falloff: the outermost texels round to alpha 0 and the two middle ones
                // reach 239. RGB stays white so the vertex colour sets the hue.
                px[(y * n + x) * 4 + 3] = static_cast<uint8_t>(std::lround(255.f * (1.f - t) * (1.f - t)));
            }
        texture = Texture2D::createWithPixels(px.data(), n, 2);
        texture->retain(); // shared by every bolt for the life of the process
    }
    return texture;
}
} // namespace

void LightningBolt::addStrip(const AffineTransform& t, float width, const Color4B& color) {
    // u runs across the strip, so the profile's soft edges line both sides.
    const Vec2 flat[4] = {Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(1, 0.5f), Vec2(1, 0.5f)};
    for (size_t i = 0; i + 1 < m_path.size(); ++i) {
        Vec2 a = m_path[i], b = m_path[i + 1];
        Vec2 d = (b - a).normalized();
        Vec2 n(-d.y * width * 0.5f, d.x * width * 0.5f);
        // Overlap the segments a little so the joints show no gaps.
        a -= d * (width * 0.25f);
        b += d * (width * 0.25f);
        const Vec2 quad[4] = {a - n, b - n, a + n, b + n};
        m_triangles.addQuad(t, quad, flat, color);
    }
}

void LightningBolt::draw(Renderer& renderer, const AffineTransform& world) {
    uint8_t o = getDisplayedOpacity();
    // The path is empty until strike points are set.
    if (o == 0 || m_path.size() < 2)
        return;
    m_triangles.clear();
    Color3B c = getDisplayedColor();
    auto tint = [&](const Color3B& base) {
        return Color3B(static_cast<uint8_t>(base.r * c.r / 255), static_cast<uint8_t>(base.g * c.g / 255),
                       static_cast<uint8_t>(base.b * c.b / 255));
    };
    addStrip(world, m_thickness * 9.f, Color4B(tint(m_glow), static_cast<uint8_t>(o * 0.6f)));
    addStrip(world, m_thickness * 3.f, Color4B(tint(m_glow), o));
    addStrip(world, m_thickness * 1.6f, Color4B(tint(Color3B(255, 255, 255)), o));
    m_triangles.draw(renderer, glowProfile(), BlendMode::Additive);
}

LightningFlash* LightningFlash::create(float duration, float flashTime) {
    auto* a = createAutoreleased<LightningFlash>(duration);
    // Keeps m_flashTime above zero, since update() divides by it.
    a->m_flashTime = flashTime > 0.f ? flashTime : 0.25f;
    return a;
}

void LightningFlash::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No flash has index -1, so the first update always regenerates the bolt.
    m_flash = -1;
}

void LightningFlash::update(float progress) {
    if (!m_target)
        return;
    float t = progress * m_duration;
    int flash = static_cast<int>(std::floor(t / m_flashTime));
    if (flash != m_flash) {
        m_flash = flash;
        if (auto* bolt = dynamic_cast<LightningBolt*>(m_target))
            bolt->regenerate();
    }
    float within = (t - flash * m_flashTime) / m_flashTime;
    // With flashes of 0.25 s, t = 0.3 is flash 1 at within 0.2, giving opacity 204. The end is
    // forced to 0 because a duration of whole flashes would land on the start of a new one, at
    // full brightness.
    float alpha = progress >= 1.f ? 0.f : 1.f - std::min(1.f, std::max(0.f, within));
    m_target->setOpacity(static_cast<uint8_t>(std::lround(alpha * 255.f)));
}

void LightningFlash::stop() {
    // Stopped midway, the target would otherwise keep the opacity of its last update.
    if (m_target)
        m_target->setOpacity(0);
    ActionInterval::stop();
}

} // namespace eng
