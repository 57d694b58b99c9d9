#pragma once
// The SDL_Renderer backend, in two flavours: on a window (each frame drawn into a target texture so the
// last frame can still be read back for a screenshot after it was presented), or on an offscreen
// software surface that needs no display at all. Offscreen, frames are only recorded by default and
// the last one is rasterised when its pixels are asked for: a headless run pays for pictures only
// when it takes one.
#include "engine/render/BatchingRenderer.h"
#include "engine/render/Image.h"

#include <memory>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace eng {

class SdlTextureData;
struct PlainQuad;

class SdlRenderer : public BatchingRenderer {
public:
    /// Null when SDL cannot make a renderer for the window (logged).
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window);
    static std::unique_ptr<SdlRenderer> createOffscreen(int pixelW, int pixelH);
    ~SdlRenderer() override;

    std::unique_ptr<TextureData> createTexture(const uint8_t* rgba, int width, int height) override;
    bool saveScreenshot(const std::string& pngPath) override;

    /// Reads the last frame as RGBA8 (top row first); false when it cannot.
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    /// Offscreen only: rasterise every frame as it ends (true) or only the last one on demand (false,
    /// the default). The pixels read back are the same either way.
    void setRasteriseEveryFrame(bool every) { m_rasteriseEvery = every; }

protected:
    void backendBeginFrame(const Color4B& clear, const PixelRect& viewport) override;
    bool subdivideLargeTriangles(const int* indices, int indexCount);
    void backendDrawBatch(const Texture2D* texture, BlendMode blend, const Vertex* vertices, int vertexCount,
                          const int* indices, int indexCount) override;
    void backendDrawLines(const Vec2* pixelPoints, int pointCount, const Color4B& color) override;
    void backendSetClip(const PixelRect& clip) override;
    void backendEndFrame() override;

private:
    // A recorded frame keeps every command's data in three shared arrays, so recording into a
    // frame whose arrays have grown once allocates nothing.
    struct Command {
        enum class Kind { Batch, Lines, Clip } kind = Kind::Batch;
        const Texture2D* texture = nullptr; // retained while recorded
        BlendMode blend = BlendMode::Normal;
        size_t firstVertex = 0, vertexCount = 0;
        size_t firstIndex = 0, indexCount = 0;
        size_t firstPoint = 0, pointCount = 0;
        Color4B color;
        PixelRect clip;
    };
    struct RecordedFrame {
        Color4B clear;
        PixelRect viewport;
        std::vector<Command> commands;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        std::vector<Vec2> points;
    };

    SdlRenderer() = default;
    bool ensureTarget();
    void rasterBegin(const Color4B& clear, const PixelRect& viewport);
    void rasterBatch(const Texture2D* texture, BlendMode blend, const Vertex* vertices, int vertexCount,
                     const int* indices, int indexCount);
    void fillTriangles(const SdlTextureData* data, BlendMode blend, const int* indices, int indexCount);
    bool blitFits(const PlainQuad& quad) const;
    void blit(SDL_Surface* source, BlendMode blend, const PlainQuad& quad, bool opaque);
    SDL_Surface* whiteSurface();
    void rasterLines(const Vec2* pixelPoints, int pointCount, const Color4B& color);
    void rasterClip(const PixelRect& clip);
    void rasterEnd();
    void replayLastFrame();
    static void releaseFrame(RecordedFrame& frame);

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    PixelBuffer m_surfacePixels;           // offscreen only: the surface's pixels
    SDL_Surface* m_surface = nullptr;      // offscreen only
    SDL_Texture* m_target = nullptr;       // window only
    SDL_Texture* m_white = nullptr;        // stands in for "no texture"
    SDL_Surface* m_whiteSurface = nullptr; // the same, to blit from
    std::vector<uint8_t> m_whiteRow;       // ... a row of it at a time
    PixelRect m_clip;                      // offscreen blits honour the clip themselves
    bool m_clipOn = false;
    int m_targetW = 0, m_targetH = 0;
    bool m_haveFrame = false;
    // Texture copies outlive nothing: they check this token before destroying their SDL texture.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::vector<SDL_Vertex> m_sdlVertices;
    bool m_deferred = false;                 // offscreen: frames are recorded, then rasterised whole
    bool m_rasteriseEvery = false;           // ... as each ends
    std::vector<const Texture2D*> m_waiting; // the pictures of a frame still to be decoded
    RecordedFrame m_recording;
    RecordedFrame m_lastFrame;
    bool m_lastFrameRasterised = true;
    std::vector<SDL_Vertex> m_splitVertices; ///< software path: big triangles cut small
};

} // namespace eng
