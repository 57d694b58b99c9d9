#pragma once
// Draws nothing and counts everything: unit tests read what would have been drawn.
#include "engine/render/BatchingRenderer.h"

#include <vector>

namespace eng {

class NullRenderer : public BatchingRenderer {
public:
    struct Batch {
        const Texture2D* texture = nullptr;
        BlendMode blend = BlendMode::Normal;
        std::vector<Vertex> vertices; ///< output pixels
        int indexCount = 0;
    };

    explicit NullRenderer(int pixelW = 960, int pixelH = 640) { setOutputSize(pixelW, pixelH); }

    std::unique_ptr<TextureData> createTexture(const uint8_t* rgba, int width, int height) override;
    bool saveScreenshot(const std::string& pngPath) override;

    /// Batches of the frame being drawn or, after endFrame, of the last frame; kept only when recording.
    const std::vector<Batch>& getBatches() const { return m_batches; }
    int getFramesPresented() const { return m_frames; }

protected:
    void backendBeginFrame(const Color4B& clear, const PixelRect& viewport) override;
    void backendDrawBatch(const Texture2D* texture, BlendMode blend, const Vertex* vertices, int vertexCount,
                          const int* indices, int indexCount) override;
    void backendDrawLines(const Vec2*, int, const Color4B&) override {}
    void backendSetClip(const PixelRect&) override {}
    void backendEndFrame() override { ++m_frames; }

private:
    std::vector<Batch> m_batches;
    std::vector<std::vector<Vertex>> m_spare; ///< last frame's vertex buffers, refilled without allocating
    int m_frames = 0;
};

} // namespace eng
