#pragma once
// A picture cut in nine: corners keep their size, edges and centre stretch to the preferred size.
// Cap insets are the stretchable centre, in picture points from the top left; by default the
// middle third. Buttons and dialog panels are made of these.
#include "engine/nodes/NinePatchLayout.h"
#include "engine/nodes/QuadGeometry.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

#include <string>

namespace eng {

class NinePatchSprite : public Node {
public:
    static NinePatchSprite* create();
    /// A missing image gives an empty nine-patch (nothing drawn), never null.
    static NinePatchSprite* create(const std::string& file);
    static NinePatchSprite* create(const std::string& file, const Rect& capInsets);
    static NinePatchSprite* createWithSpriteFrame(SpriteFrame* frame);
    static NinePatchSprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    static NinePatchSprite* createWithSpriteFrameName(const std::string& name);
    static NinePatchSprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets);
    ~NinePatchSprite() override;

    bool init() override;
    /// Shows another frame (keeps the preferred size if one was set).
    void setSpriteFrame(SpriteFrame* frame);
    /// By frame name; an unknown name is logged by the cache and keeps the current picture.
    void setSpriteFrame(const std::string& name);
    SpriteFrame* getSpriteFrame() const { return m_frame; }

    void setCapInsets(const Rect& capInsets);
    /// The size it is drawn at; same as setContentSize.
    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return getContentSize(); }
    void setContentSize(const Size& size) override;
    /// The picture's own size.
    Size getOriginalSize() const { return m_picture.trimmed.size; }

    void setBlendMode(BlendMode mode) { m_blend = mode; }

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

    NinePatchSprite() = default;

private:
    void setFrameInternal(SpriteFrame* frame);

    SpriteFrame* m_frame = nullptr; // retained
    Picture m_picture;
    Rect m_capInsets;
    bool m_hasPreferredSize = false;
    BlendMode m_blend = BlendMode::Normal;
    TriangleList m_triangles;
    std::vector<NinePatchSlice> m_slices; ///< reused by every draw
};

} // namespace eng
