#pragma once
// The part every backend shares: design-to-pixel mapping (fixed height, bars on the rest), batching of
// consecutive triangles with the same texture and blend mode, clipping, culling and the frame counters.
// A backend only says how to clear, draw one batch, draw lines, clip and present.
#include "engine/render/Renderer.h"

#include <vector>

namespace eng {

class BatchingRenderer : public Renderer {
public:
    void setDesignSize(const Size& design) override;
    Size getOutputSizeInPixels() const override { return m_output; }
    Vec2 outputToDesign(const Vec2& pixel) const override;
    Vec2 designToOutput(const Vec2& design) const;

    void beginFrame(const Color4B& clear) override;
    void endFrame() override;
    void drawTriangles(const Texture2D* texture, const Vertex* vertices, int vertexCount,
                       const uint16_t* indices, int indexCount, BlendMode blend) override;
    void drawLines(const Vec2* points, int pointCount, const Color4B& color) override;

    const RenderStats& getLastFrameStats() const override { return m_lastStats; }
    float getPixelsPerPoint() const override { return m_scale; }

    /// The design area in output pixels (origin top left).
    const Rect& getViewport() const { return m_viewport; }

protected:
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    /// Backends call this when they know (or learn) their output size.
    void setOutputSize(int pixelW, int pixelH);

    virtual void backendBeginFrame(const Color4B& clear, const PixelRect& viewport) = 0;
    /// Vertices are in output pixels (origin top left).
    virtual void backendDrawBatch(const Texture2D* texture, BlendMode blend, const Vertex* vertices,
                                  int vertexCount, const int* indices, int indexCount) = 0;
    virtual void backendDrawLines(const Vec2* pixelPoints, int pointCount, const Color4B& color) = 0;
    virtual void backendSetClip(const PixelRect& clip) = 0;
    /// Draws the overlay text (when shown) and presents.
    virtual void backendEndFrame() = 0;

    void flush();

private:
    void updateViewport();
    PixelRect viewportClip() const;

    Size m_design{960.f, 640.f};
    Size m_output{960.f, 640.f};
    float m_scale = 1.f;
    Rect m_viewport;

    std::vector<Vertex> m_vertices;
    std::vector<int> m_indices;
    const Texture2D* m_batchTexture = nullptr;
    BlendMode m_batchBlend = BlendMode::Normal;
    const Texture2D* m_lastDrawnTexture = nullptr;
    std::vector<const Texture2D*> m_seenTextures;
    std::vector<Vec2> m_linePixels; ///< reused by every drawLines

    RenderStats m_stats;
    RenderStats m_lastStats;
    bool m_inFrame = false;
};

} // namespace eng
