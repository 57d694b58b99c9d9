/*
 * Draws one rectangle filled with the node's colour. The create overloads funnel into
 * initWithColor, which stores colour, opacity and size on the node, and draw rebuilds the
 * rectangle from those values each time it runs.
 */
#include "engine/nodes/ColorLayer.h"

#include "engine/runtime/Director.h"

namespace eng {

// Starts with zero opacity, and draw returns early at zero, so nothing appears until the opacity
// is raised.
ColorLayer* ColorLayer::create() { return create(Color4B(0, 0, 0, 0)); }

ColorLayer* ColorLayer::create(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    ColorLayer* layer = createAutoreleased<ColorLayer>();
    if (layer)
        layer->initWithColor(color, width, height);
    return layer;
}

bool ColorLayer::init() { return Layer::init(); }

bool ColorLayer::initWithColor(const Color4B& color, float width, float height) {
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void ColorLayer::draw(Renderer& renderer, const AffineTransform& world) {
    Size s = getContentSize();
    if (s.width <= 0.f || s.height <= 0.f || getDisplayedOpacity() == 0)
        return;
    // The list is a member reused between draws; without clearing, the previous rectangle would be
    // submitted again.
    m_triangles.clear();
    PictureUV uv{{Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}};
    m_triangles.addRect(world, Rect(0, 0, s.width, s.height), uv, 0, 0, 1, 1,
                        drawColor(getDisplayedColor(), getDisplayedOpacity()));
    m_triangles.draw(renderer, nullptr, m_blend);
}

} // namespace eng
