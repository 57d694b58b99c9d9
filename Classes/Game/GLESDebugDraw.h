#pragma once
// Outlines of physics shapes as coloured line lists in design points, for checking that collision
// shapes match the art. Box2D's own debug calls land here too (joints, when any exist).
#include "engine/base/Types.h"

#include <box2d/box2d.h>

#include <vector>

class GLESDebugDraw : public b2Draw {
public:
    /// `ratio` points per metre.
    explicit GLESDebugDraw(float ratio);

    /// One batch of line segments (pairs of points) drawn in one colour.
    struct LineBatch {
        eng::Color4B color;
        std::vector<eng::Vec2> points;
    };

    /// Collects the outline of every fixture of `world`, coloured by its collision category.
    void collectWorld(const b2World& world);
    /// Batches filled by the last collectWorld (or by Box2D's draw calls since the last clear()).
    const std::vector<LineBatch>& getBatches() const { return m_batches; }
    /// Empties the batches but keeps their storage, so redrawing every frame allocates nothing.
    void clear();
    /// The colour used for a category: walls, fish, bullets, nets, explosions, bombs; grey otherwise.
    static eng::Color4B colorForCategory(uint16 category);

    void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis,
                         const b2Color& color) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
    void DrawTransform(const b2Transform& xf) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;

private:
    LineBatch& batchFor(const eng::Color4B& color);
    void addSegment(LineBatch& batch, const b2Vec2& a, const b2Vec2& b);
    void addCircle(LineBatch& batch, const b2Vec2& centre, float radius);

    float m_ratio;
    std::vector<LineBatch> m_batches;
    size_t m_used = 0; ///< batches in use; the rest keep their storage for the next frame
};
