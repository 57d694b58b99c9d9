#pragma once
// A flat rectangle of colour (dimmers behind dialogs, backgrounds). Its opacity is the node's.
#include "engine/nodes/QuadGeometry.h"
#include "engine/scene/Layer.h"

namespace eng {

class ColorLayer : public Layer {
public:
    /// Window-sized.
    static ColorLayer* create();
    static ColorLayer* create(const Color4B& color);
    static ColorLayer* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color, float width, float height);

    void setBlendMode(BlendMode mode) { m_blend = mode; }
    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

    ColorLayer() = default;

private:
    BlendMode m_blend = BlendMode::Normal;
    TriangleList m_triangles;
};

} // namespace eng
