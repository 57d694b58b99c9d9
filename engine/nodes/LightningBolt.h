#pragma once
// A lightning bolt between two points: a jagged core with a wider glow, both added onto the scene
// (additive). Regenerating gives a new jagged path between the same ends; the flash action does it
// on every flash and fades each one out.
#include "engine/nodes/QuadGeometry.h"
#include "engine/runtime/Action.h"
#include "engine/scene/Node.h"

namespace eng {

class LightningBolt : public Node {
public:
    /// Ends in the parent's space (the bolt node stays at the origin with a bottom-left anchor).
    static LightningBolt* create(const Vec2& from, const Vec2& to);
    bool init() override;

    void setStrikePoints(const Vec2& from, const Vec2& to);
    /// A new jagged path between the same ends.
    void regenerate();
    const std::vector<Vec2>& getPath() const { return m_path; }

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

    LightningBolt() = default;

private:
    void addStrip(const AffineTransform& t, float width, const Color4B& color);

    Vec2 m_from, m_to;
    std::vector<Vec2> m_path;
    uint32_t m_seed = 0x1234567u;
    Color3B m_glow{120, 170, 255};
    float m_thickness = 3.f;
    TriangleList m_triangles;
};

/// Flashes a lightning bolt for `duration`: each flash lasts `flashTime`, starts with a fresh bolt at
/// full opacity and fades out; the bolt is left invisible at the end.
class LightningFlash : public ActionInterval {
public:
    static LightningFlash* create(float duration, float flashTime);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;
    LightningFlash* clone() const override { return create(m_duration, m_flashTime); }
    LightningFlash* reverse() const override { return clone(); }

private:
    float m_flashTime = 0.25f;
    int m_flash = -1;
};

} // namespace eng
