#pragma once
// Shows part of a sprite's picture: a radial sweep from 12 o'clock (clockwise, or counter-clockwise
// when reversed) or a bar growing from its midpoint. Percentage 0..100.
#include "engine/nodes/QuadGeometry.h"
#include "engine/runtime/Action.h"
#include "engine/scene/Node.h"

namespace eng {

class Sprite;

class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    /// Takes a reference to `sprite`; a null sprite gives a timer that draws nothing.
    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;
    bool init() override;

    void setType(Type type) { m_type = type; }
    Type getType() const { return m_type; }
    /// Clamped to 0..100.
    void setPercentage(float percent);
    float getPercentage() const { return m_percentage; }
    void setReverseDirection(bool reversed) { m_reversed = reversed; }
    /// Radial: the centre of the sweep; bar: where it grows from (fractions of the size).
    void setMidpoint(const Vec2& midpoint) { m_midpoint = midpoint; }
    /// Bar only: (1, 0) grows across, (0, 1) upwards.
    void setBarChangeRate(const Vec2& rate) { m_barChangeRate = rate; }
    void setSprite(Sprite* sprite);

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

    ProgressTimer() = default;

private:
    Sprite* m_sprite = nullptr;
    Type m_type = Type::Radial;
    float m_percentage = 0.f;
    bool m_reversed = false;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_barChangeRate{1.f, 0.f};
    TriangleList m_triangles;
};

/// Runs a progress timer's percentage from where it stands to `percent`.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    ProgressTo* clone() const override { return create(m_duration, m_to); }
    ProgressTo* reverse() const override;

protected:
    float m_to = 100.f;
    float m_from = 0.f;
};

/// Runs a progress timer's percentage from `from` to `to`.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float from, float to);
    void update(float progress) override;
    ProgressFromTo* clone() const override { return create(m_duration, m_from, m_to); }
    ProgressFromTo* reverse() const override { return create(m_duration, m_to, m_from); }

private:
    float m_from = 0.f;
    float m_to = 100.f;
};

} // namespace eng
