#pragma once
// What a drawing backend must provide. Nodes hand it triangles already in design (world) space;
// the backend maps design space onto its pixels (fixed-height policy, letterboxing) and batches
// consecutive triangles that share a texture and blend mode into one draw.
#include "engine/base/Types.h"

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class Texture2D;

enum class BlendMode : uint8_t {
    Normal,   ///< source-over with straight alpha
    Additive, ///< source alpha, one: glows
};

struct Vertex {
    Vec2 position; ///< design points, world space
    Vec2 uv;       ///< 0..1 texture coordinates (ignored when untextured)
    Color4B color; ///< multiplied with the texel
};

/// Counters of the last finished frame, shown by the debug overlay and read by tests and benchmarks.
struct RenderStats {
    int drawCalls = 0; ///< batches sent to the backend
    int triangles = 0;
    int textureSwitches = 0;
    int textures = 0; ///< distinct textures drawn
    int culled = 0;   ///< submissions dropped because they lay wholly off screen
};

/// Pixels of a texture the backend has accepted: backends keep their own handle inside.
class TextureData {
public:
    virtual ~TextureData() = default;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    /// Unique per renderer ever created: textures key their uploaded copy by it (an address may be reused).
    uint64_t getId() const { return m_id; }

    /// The design resolution the scene is laid out in, and how it maps onto the output pixels.
    virtual void setDesignSize(const Size& design) = 0;
    virtual Size getOutputSizeInPixels() const = 0;
    /// Converts a point of the output (window pixels, origin top left) into design points (origin bottom
    /// left).
    virtual Vec2 outputToDesign(const Vec2& pixel) const = 0;

    virtual void beginFrame(const Color4B& clear) = 0;
    /// Flushes pending batches and presents (or keeps the frame for a screenshot).
    virtual void endFrame() = 0;

    /// Triangles (indexed); `texture` may be null for flat colour.
    virtual void drawTriangles(const Texture2D* texture, const Vertex* vertices, int vertexCount,
                               const uint16_t* indices, int indexCount, BlendMode blend) = 0;
    /// Lines between consecutive point pairs (p0-p1, p2-p3, ...), for debug drawing.
    virtual void drawLines(const Vec2* points, int pointCount, const Color4B& color) = 0;

    /// Uploads RGBA8 pixels (row-major, top row first); null when the backend cannot. The pixels
    /// stay as they are while the returned data lives (the texture owns both and drops the data
    /// before it changes them), so a software backend may draw from them in place.
    virtual std::unique_ptr<TextureData> createTexture(const uint8_t* rgba, int width, int height) = 0;

    /// Writes the last presented frame as PNG; false (and a log line) when it cannot.
    virtual bool saveScreenshot(const std::string& pngPath) = 0;

    virtual const RenderStats& getLastFrameStats() const = 0;

    /// Output pixels per design point (for rasterising text at the resolution it will be shown at).
    virtual float getPixelsPerPoint() const = 0;

protected:
    Renderer();

private:
    uint64_t m_id;
};

} // namespace eng
