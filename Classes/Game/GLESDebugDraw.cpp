/*
 * Converts shapes in metres to pairs of points, grouped into one batch per colour so that each
 * colour can be drawn in one go. Lines come either from collectWorld, which walks the bodies of a
 * world, or from the draw calls Box2D makes itself. Both find a batch through batchFor and add to
 * it through addSegment, where the scaling happens. Only collectWorld clears first; a caller
 * relying on Box2D's calls must clear between frames, or the lines pile up.
 */
#include "Game/GLESDebugDraw.h"

#include "Game/Components.h"

#include <cmath>

namespace {
eng::Color4B toColor(const b2Color& c) { return eng::Color4F(c.r, c.g, c.b, c.a).toColor4B(); }
} // namespace

GLESDebugDraw::GLESDebugDraw(float ratio) : m_ratio(ratio) {}

// Matches the whole category value, not single bits, so a fixture with two categories set at once
// is drawn grey.
eng::Color4B GLESDebugDraw::colorForCategory(uint16 category) {
    using namespace CollisionCategory;
    switch (category) {
    case kWall:
        return {255, 255, 255, 255};
    case kFish:
        return {0, 255, 80, 255};
    case kBullet:
        return {255, 220, 0, 255};
    case kNet:
        return {0, 200, 255, 255};
    case kExplosion:
        return {255, 60, 60, 255};
    case kBomb:
        return {255, 0, 255, 255}; // screen bomb, laser
    default:
        return {160, 160, 160, 255};
    }
}

void GLESDebugDraw::clear() {
    for (size_t i = 0; i < m_used; ++i)
        m_batches[i].points.clear();
    // The batches stay in the vector with no points, so getBatches may still return them, empty,
    // after the ones in use.
    m_used = 0;
}

// The reference is valid only until the next call, because adding a batch can move the vector's
// storage. Finish with one colour before asking for another.
GLESDebugDraw::LineBatch& GLESDebugDraw::batchFor(const eng::Color4B& color) {
    for (size_t i = 0; i < m_used; ++i)
        if (m_batches[i].color == color)
            return m_batches[i];
    if (m_used == m_batches.size())
        m_batches.emplace_back();
    LineBatch& b = m_batches[m_used++];
    // A reused slot still carries the colour of an earlier frame, so it is set anew.
    b.color = color;
    b.points.clear();
    return b;
}

void GLESDebugDraw::addSegment(LineBatch& batch, const b2Vec2& a, const b2Vec2& b) {
    batch.points.emplace_back(a.x * m_ratio, a.y * m_ratio);
    batch.points.emplace_back(b.x * m_ratio, b.y * m_ratio);
}

// Draws 16 chords, one every 22.5 degrees, starting at the rightmost point; the last one ends
// where the first began.
void GLESDebugDraw::addCircle(LineBatch& batch, const b2Vec2& c, float r) {
    const int segments = 16;
    b2Vec2 prev(c.x + r, c.y);
    for (int i = 1; i <= segments; ++i) {
        const float t = 2.f * b2_pi * static_cast<float>(i) / segments;
        b2Vec2 p(c.x + r * std::cos(t), c.y + r * std::sin(t));
        addSegment(batch, prev, p);
        prev = p;
    }
}

void GLESDebugDraw::collectWorld(const b2World& world) {
    clear();
    for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        const b2Transform& xf = body->GetTransform();
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            LineBatch& batch = batchFor(colorForCategory(f->GetFilterData().categoryBits));
            const b2Shape* shape = f->GetShape();
            if (shape->GetType() == b2Shape::e_polygon) {
                const auto* poly = static_cast<const b2PolygonShape*>(shape);
                for (int32 i = 0; i < poly->m_count; ++i) {
                    const b2Vec2 a = b2Mul(xf, poly->m_vertices[i]);
                    // The remainder closes the outline: with 4 vertices the last edge runs from 3
                    // back to 0.
                    const b2Vec2 b = b2Mul(xf, poly->m_vertices[(i + 1) % poly->m_count]);
                    addSegment(batch, a, b);
                }
            } else if (shape->GetType() == b2Shape::e_circle) {
                const auto* circle = static_cast<const b2CircleShape*>(shape);
                // The centre is moved by the body's transform, since it may lie off the body's
                // origin; rotation does not change the radius.
                addCircle(batch, b2Mul(xf, circle->m_p), circle->m_radius);
            }
        }
    }
}

void GLESDebugDraw::DrawPolygon(const b2Vec2* v, int32 n, const b2Color& color) {
    LineBatch& batch = batchFor(toColor(color));
    for (int32 i = 0; i < n; ++i)
        addSegment(batch, v[i], v[(i + 1) % n]);
}

void GLESDebugDraw::DrawSolidPolygon(const b2Vec2* v, int32 n, const b2Color& color) {
    DrawPolygon(v, n, color);
}

void GLESDebugDraw::DrawCircle(const b2Vec2& center, float radius, const b2Color& color) {
    addCircle(batchFor(toColor(color)), center, radius);
}

void GLESDebugDraw::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis,
                                    const b2Color& color) {
    LineBatch& batch = batchFor(toColor(color));
    addCircle(batch, center, radius);
    // The radius line along the axis makes the circle's rotation visible.
    addSegment(batch, center, center + radius * axis);
}

void GLESDebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) {
    addSegment(batchFor(toColor(color)), p1, p2);
}

void GLESDebugDraw::DrawTransform(const b2Transform& xf) {
    // In metres, so at a ratio of 32 each axis is 12.8 points long.
    const float len = 0.4f;
    addSegment(batchFor({255, 0, 0, 255}), xf.p, xf.p + len * xf.q.GetXAxis());
    addSegment(batchFor({0, 255, 0, 255}), xf.p, xf.p + len * xf.q.GetYAxis());
}

void GLESDebugDraw::DrawPoint(const b2Vec2& p, float size, const b2Color& color) {
    // The size is in points and addSegment multiplies by the ratio, so it is divided out first.
    // Size 8 at ratio 32 gives h = 0.125 m, and a cross 8 points wide.
    const float h = size / m_ratio * 0.5f;
    LineBatch& batch = batchFor(toColor(color));
    addSegment(batch, p + b2Vec2(-h, -h), p + b2Vec2(h, h));
    addSegment(batch, p + b2Vec2(-h, h), p + b2Vec2(h, -h));
}
