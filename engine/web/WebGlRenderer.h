#pragma once
// The page's renderer: the shared batching over a WebGL context on the page's canvas, one shader,
// each texture uploaded once, the same two blend modes as the window.
#include "engine/render/BatchingRenderer.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

class WebGlRenderer : public BatchingRenderer {
public:
    /// A WebGL context on the canvas `selector` names ("#canvas"); null (logged) when the browser has
    /// no WebGL or the shader does not build.
    static std::unique_ptr<WebGlRenderer> create(const std::string& selector);
    ~WebGlRenderer() override;

    std::unique_ptr<TextureData> createTexture(const uint8_t* rgba, int width, int height) override;
    /// Reads the drawing buffer back; only meaningful right after a frame was drawn.
    bool saveScreenshot(const std::string& pngPath) override;

protected:
    void backendBeginFrame(const Color4B& clear, const PixelRect& viewport) override;
    void backendDrawBatch(const Texture2D* texture, BlendMode blend, const Vertex* vertices, int vertexCount,
                          const int* indices, int indexCount) override;
    void backendDrawLines(const Vec2* pixelPoints, int pointCount, const Color4B& color) override;
    void backendSetClip(const PixelRect& clip) override;
    void backendEndFrame() override;

private:
    WebGlRenderer() = default;
    bool buildProgram();
    void followCanvasSize();
    void drawArrays(unsigned mode, unsigned texture);

    /// The vertex the shader reads: output pixels, texture coordinates, colour (normalised bytes).
    struct GlVertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
    };

    int m_context = 0;
    std::string m_selector;
    unsigned m_program = 0;
    unsigned m_buffer = 0;
    unsigned m_white = 0;
    int m_viewSizeUniform = -1;
    int m_width = 0, m_height = 0;
    std::vector<GlVertex> m_stream; // kept between batches: no allocation per frame
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace eng
