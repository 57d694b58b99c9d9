#pragma once
// The SDL_Renderer backend, in two flavours: on a window (each frame drawn into a target texture so the
// last frame can still be read back for a screenshot after it was presented), or on an offscreen
// software surface that needs no display at all.
#include "engine/render/BatchingRenderer.h"

#include <memory>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
typedef struct _TTF_Font TTF_Font;

namespace eng {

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

protected:
    void backendBeginFrame(const Color4B& clear, const PixelRect& viewport) override;
    bool subdivideLargeTriangles(const int* indices, int indexCount);
    void backendDrawBatch(const Texture2D* texture, BlendMode blend, const Vertex* vertices, int vertexCount,
                          const int* indices, int indexCount) override;
    void backendDrawLines(const Vec2* pixelPoints, int pointCount, const Color4B& color) override;
    void backendSetClip(const PixelRect& clip) override;
    void backendEndFrame() override;

private:
    SdlRenderer() = default;
    void drawOverlay();
    bool ensureTarget();

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Surface* m_surface = nullptr; // offscreen only
    SDL_Texture* m_target = nullptr;  // window only
    SDL_Texture* m_white = nullptr;   // stands in for "no texture"
    int m_targetW = 0, m_targetH = 0;
    bool m_haveFrame = false;
    TTF_Font* m_overlayFont = nullptr;
    // Texture copies outlive nothing: they check this token before destroying their SDL texture.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::vector<SDL_Vertex> m_sdlVertices;
    std::vector<SDL_Vertex> m_splitVertices; ///< software path: big triangles cut small

};

} // namespace eng
