#include "engine/render/SdlRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/PixelBlend.h"
#include "engine/render/PlainQuad.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <new>

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace eng {

class SdlTextureData : public TextureData {
public:
    // Offscreen the texture's own pixels are drawn in place (`rgba` outlives this: the texture owns
    // both, and replacing its pixels drops this first); SDL's copy is made only for triangles.
    SdlTextureData(SDL_Renderer* renderer, const uint8_t* rgba, int width, int height, bool inPlace,
                   std::weak_ptr<bool> alive)
        : m_renderer(renderer), m_rgba(rgba), m_width(width), m_height(height), m_alive(std::move(alive)) {
        if (inPlace)
            m_pixels = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                          width * 4, SDL_PIXELFORMAT_RGBA32);
    }
    ~SdlTextureData() override {
        if (m_pixels)
            SDL_FreeSurface(m_pixels);
        // After the renderer is gone SDL has already freed the texture.
        if (m_texture && !m_alive.expired())
            SDL_DestroyTexture(m_texture);
    }
    bool ok() const { return m_pixels || texture(); }
    /// The pixels as a surface to blit from; null on a window.
    SDL_Surface* pixels() const { return m_pixels; }
    /// SDL's own copy, made on first use; null when SDL cannot make it.
    SDL_Texture* texture() const {
        if (m_texture || m_failed)
            return m_texture;
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, m_width,
                                      m_height);
        m_failed = !m_texture;
        if (m_texture) {
            SDL_UpdateTexture(m_texture, nullptr, m_rgba, m_width * 4);
            SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(m_texture, SDL_ScaleModeLinear);
        }
        return m_texture;
    }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    SDL_Renderer* m_renderer;
    const uint8_t* m_rgba;
    int m_width, m_height;
    SDL_Surface* m_pixels = nullptr;
    mutable SDL_Texture* m_texture = nullptr;
    mutable bool m_failed = false;
    std::weak_ptr<bool> m_alive;
};

namespace {

SDL_BlendMode toSdl(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

} // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window) {
    if (!window)
        return nullptr;
    // SDL reads this hint when a texture is created, so it is set before any exist. It gives
    // linear scaling to textures that do not choose a mode themselves, such as the frame target.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    // The second attempt accepts any driver SDL offers, even one without render targets;
    // ensureTarget copes with that later.
    if (!r)
        r = SDL_CreateRenderer(window, -1, 0);
    if (!r) {
        logError("render", "Renderer: cannot create a renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> out(new SdlRenderer());
    out->m_window = window;
    out->m_renderer = r;
    int w = 0, h = 0;
    // Asks for the size in pixels, which can differ from the window's own size on high-density
    // displays.
    SDL_GetRendererOutputSize(r, &w, &h);
    out->setOutputSize(w, h);
    return out;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int pixelW, int pixelH) {
    if (pixelW <= 0 || pixelH <= 0)
        return nullptr;
    // The frame's memory is ours (in huge pages when big); SDL zero-fills its own, and every frame
    // clears it anyway.
    PixelBuffer pixels;
    SDL_Surface* surface = nullptr;
    try {
        pixels.resize(static_cast<size_t>(pixelW) * pixelH * 4);
        surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), pixelW, pixelH, 32, pixelW * 4,
                                                     SDL_PIXELFORMAT_RGBA32);
    } catch (const std::bad_alloc&) {
        SDL_SetError("out of memory");
    }
    if (!surface) {
        logError("render", "Renderer: cannot create a %dx%d offscreen surface: %s", pixelW, pixelH,
                 SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        logError("render", "Renderer: cannot create the software renderer: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> out(new SdlRenderer());
    out->m_surfacePixels = std::move(pixels);
    out->m_surface = surface;
    out->m_renderer = r;
    out->m_deferred = true;
    out->setOutputSize(pixelW, pixelH);
    return out;
}

SdlRenderer::~SdlRenderer() {
    releaseFrame(m_recording);
    releaseFrame(m_lastFrame);
    if (m_target)
        SDL_DestroyTexture(m_target);
    if (m_white)
        SDL_DestroyTexture(m_white);
    if (m_whiteSurface)
        SDL_FreeSurface(m_whiteSurface);
    m_alive.reset();
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
    if (m_surface)
        SDL_FreeSurface(m_surface);
}

std::unique_ptr<TextureData> SdlRenderer::createTexture(const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0)
        return nullptr;
    auto data =
        std::make_unique<SdlTextureData>(m_renderer, rgba, width, height, m_surface != nullptr, m_alive);
    if (!data->ok())
        return nullptr;
    return data;
}

// Brings the target texture in line with the window's current pixel size; rasterBegin calls it, so
// a resize is picked up when a frame starts. An offscreen renderer has no window and needs no
// target. On false there is no target, and drawing goes straight to the window.
bool SdlRenderer::ensureTarget() {
    if (!m_window)
        return true;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    if (w != static_cast<int>(getOutputSizeInPixels().width) ||
        h != static_cast<int>(getOutputSizeInPixels().height))
        setOutputSize(w, h);
    // A target that could not be created stays null and fails this test, so creation is tried
    // again at the next frame.
    if (m_target && m_targetW == w && m_targetH == h)
        return true;
    if (m_target)
        SDL_DestroyTexture(m_target);
    m_target = nullptr;
    if (!SDL_RenderTargetSupported(m_renderer))
        return false;
    m_target = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    m_targetW = w;
    m_targetH = h;
    return m_target != nullptr;
}

void SdlRenderer::rasterBegin(const Color4B& clear, const PixelRect& viewport) {
    ensureTarget();
    if (m_target)
        SDL_SetRenderTarget(m_renderer, m_target);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    m_clipOn = false;
    // Bars outside the design area stay black; the design area takes the clear colour (a design
    // area filling the output leaves no bar to clear).
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(m_renderer, &outW, &outH);
    if (viewport.x > 0 || viewport.y > 0 || viewport.w < outW || viewport.h < outH) {
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
    }
    SDL_Rect vp{viewport.x, viewport.y, viewport.w, viewport.h};
    SDL_SetRenderDrawColor(m_renderer, clear.r, clear.g, clear.b, 255);
    SDL_RenderFillRect(m_renderer, &vp);
}

void SdlRenderer::rasterBatch(const Texture2D* texture, BlendMode blend, const Vertex* vertices,
                              int vertexCount, const int* indices, int indexCount) {
    const SdlTextureData* data = nullptr;
    if (texture) {
        data = static_cast<const SdlTextureData*>(texture->getBackendData(*this));
        if (!data)
            return;
    }
    // Grown by doubling: resized to each batch's exact count it crept up a few vertices at a time
    // and allocated in frames that only drew a slightly bigger batch than any before.
    const size_t needed = static_cast<size_t>(vertexCount);
    if (needed > m_sdlVertices.capacity())
        m_sdlVertices.reserve(std::max(needed, 2 * m_sdlVertices.capacity()));
    m_sdlVertices.resize(needed);
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        SDL_Vertex& s = m_sdlVertices[i];
        s.position = {v.position.x, v.position.y};
        s.color = {v.color.r, v.color.g, v.color.b, v.color.a};
        s.tex_coord = texture ? SDL_FPoint{v.uv.x, v.uv.y} : SDL_FPoint{0.5f, 0.5f};
    }
    if (!m_surface) {
        fillTriangles(data, blend, indices, indexCount);
        return;
    }
    // SDL's software path turns axis-aligned quads into a plain blit that loses additive blending and
    // the turn of rotated sheet frames; a sub-pixel nudge keeps every quad on the triangle path.
    for (int i = 0; i < vertexCount; i += 4)
        m_sdlVertices[i].position.x += 0.002f;
    // Offscreen, plain rectangles are copied straight from the texture's pixels (texel for texel, and
    // far faster than the triangle filler); whatever else there is stays with the triangles, in order.
    SDL_Surface* source = data ? data->pixels() : whiteSurface();
    const int texW = data ? data->width() : 0, texH = data ? data->height() : 0;
    int pendingFrom = 0;
    int i = 0;
    for (; source && i + 6 <= indexCount; i += 6) {
        PlainQuad quad;
        if (!findPlainQuad(vertices, vertexCount, indices + i, texW, texH, quad) || !blitFits(quad))
            continue;
        if (i > pendingFrom)
            fillTriangles(data, blend, indices + pendingFrom, i - pendingFrom);
        pendingFrom = i + 6;
        blit(source, blend, quad, texture && texture->isOpaque());
    }
    if (indexCount > pendingFrom)
        fillTriangles(data, blend, indices + pendingFrom, indexCount - pendingFrom);
}

SDL_Surface* SdlRenderer::whiteSurface() {
    if (!m_whiteSurface) {
        m_whiteSurface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
        if (m_whiteSurface)
            std::memset(m_whiteSurface->pixels, 255, 4);
    }
    return m_whiteSurface;
}

// Clipped, a stretched copy would sample its texels from other places than the triangles do; only a
// copy at one texel a pixel may be cut.
bool SdlRenderer::blitFits(const PlainQuad& quad) const {
    const SDL_Rect clip = m_clipOn ? SDL_Rect{m_clip.x, m_clip.y, m_clip.w, m_clip.h}
                                   : SDL_Rect{0, 0, m_surface->w, m_surface->h};
    const bool inside = quad.x >= clip.x && quad.y >= clip.y && quad.x + quad.w <= clip.x + clip.w &&
                        quad.y + quad.h <= clip.y + clip.h;
    return inside || (quad.w == quad.srcW && quad.h == quad.srcH);
}

void SdlRenderer::blit(SDL_Surface* source, BlendMode blend, const PlainQuad& quad, bool opaque) {
    SDL_Rect src{quad.srcX, quad.srcY, quad.srcW, quad.srcH};
    SDL_Rect dst{quad.x, quad.y, quad.w, quad.h};
    const SDL_Rect clip = m_clipOn ? SDL_Rect{m_clip.x, m_clip.y, m_clip.w, m_clip.h}
                                   : SDL_Rect{0, 0, m_surface->w, m_surface->h};
    SDL_Rect cut;
    if (!SDL_IntersectRect(&dst, &clip, &cut))
        return;
    if (cut.w != dst.w || cut.h != dst.h) { // one texel a pixel (blitFits): cut the source alike
        src = {src.x + cut.x - dst.x, src.y + cut.y - dst.y, cut.w, cut.h};
        dst = cut;
    }
    // What the renderer has queued lands first.
    SDL_RenderFlush(m_renderer);
    const Color4B& c = quad.color;
    const bool flat = source == m_whiteSurface;
    if (quad.w == quad.srcW && quad.h == quad.srcH) { // one texel a pixel, both RGBA32: row by row
        const uint8_t* from = nullptr;
        int step = 0;
        if (flat) { // one white row stands for every row of a flat colour
            if (m_whiteRow.size() < static_cast<size_t>(dst.w) * 4)
                m_whiteRow.assign(static_cast<size_t>(dst.w) * 4, 255);
            from = m_whiteRow.data();
        } else {
            from = static_cast<const uint8_t*>(source->pixels) + src.y * source->pitch + src.x * 4;
            step = source->pitch;
        }
        auto* to = static_cast<uint8_t*>(m_surface->pixels) + dst.y * m_surface->pitch + dst.x * 4;
        // An opaque picture drawn as it is over-writes whatever lies below: blending would give the
        // same pixels, more slowly.
        const bool cover = (opaque || flat) && blend == BlendMode::Normal && c.r == 255 && c.g == 255 &&
                           c.b == 255 && c.a == 255;
        for (int row = 0; row < dst.h; ++row, from += step, to += m_surface->pitch) {
            if (cover)
                std::memcpy(to, from, static_cast<size_t>(dst.w) * 4);
            else
                blendRow(from, to, dst.w, c, blend == BlendMode::Additive);
        }
        return;
    }
    SDL_SetSurfaceBlendMode(source, toSdl(blend));
    SDL_SetSurfaceColorMod(source, c.r, c.g, c.b);
    SDL_SetSurfaceAlphaMod(source, c.a);
    // Stretched: SDL's scaled copy, which blends with the same arithmetic.
    SDL_LowerBlitScaled(source, &src, m_surface, &dst);
}

void SdlRenderer::fillTriangles(const SdlTextureData* data, BlendMode blend, const int* indices,
                                int indexCount) {
    SDL_Texture* sdlTexture = nullptr;
    if (data) {
        sdlTexture = data->texture();
        if (!sdlTexture)
            return;
        SDL_SetTextureBlendMode(sdlTexture, toSdl(blend));
    } else {
        // Flat colour goes through a white texel: the software rasteriser ignores the blend mode of
        // untextured triangles.
        if (!m_white) {
            const uint8_t white[4] = {255, 255, 255, 255};
            m_white = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
            if (m_white)
                SDL_UpdateTexture(m_white, nullptr, white, 4);
        }
        sdlTexture = m_white;
        if (sdlTexture)
            SDL_SetTextureBlendMode(sdlTexture, toSdl(blend));
        else
            SDL_SetRenderDrawBlendMode(m_renderer, toSdl(blend));
    }
    // Its triangle filler also loses precision on big triangles (a full-screen background came out
    // with one half sampled from the wrong place), so big triangles are cut into small ones first.
    if (m_surface && subdivideLargeTriangles(indices, indexCount)) {
        // The cut pieces pair up into axis-aligned quads again: nudge them off the blit path too,
        // differently per corner so no two triangles share an exact corner.
        for (size_t i = 0; i < m_splitVertices.size(); ++i)
            m_splitVertices[i].position.x += 0.001f * static_cast<float>(i % 3 + 1);
        SDL_RenderGeometry(m_renderer, sdlTexture, m_splitVertices.data(),
                           static_cast<int>(m_splitVertices.size()), nullptr, 0);
        return;
    }
    SDL_RenderGeometry(m_renderer, sdlTexture, m_sdlVertices.data(), static_cast<int>(m_sdlVertices.size()),
                       indices, indexCount);
}

namespace {
// In output pixels. Triangles up to and including this size are drawn whole.
constexpr float kMaxSoftwareTriangleEdge = 128.f;

// Position, texture coordinate and colour are all averaged, so the cut pieces show the same
// picture as the whole triangle. The colour sums are computed as int and cannot wrap: 200 and 100
// give 300, then 150.
SDL_Vertex midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
    SDL_Vertex m;
    m.position = {(a.position.x + b.position.x) * 0.5f, (a.position.y + b.position.y) * 0.5f};
    m.tex_coord = {(a.tex_coord.x + b.tex_coord.x) * 0.5f, (a.tex_coord.y + b.tex_coord.y) * 0.5f};
    m.color = {
        static_cast<Uint8>((a.color.r + b.color.r) / 2), static_cast<Uint8>((a.color.g + b.color.g) / 2),
        static_cast<Uint8>((a.color.b + b.color.b) / 2), static_cast<Uint8>((a.color.a + b.color.a) / 2)};
    return m;
}

// Measures an edge by the larger of its horizontal and vertical extent, not by its true length: a
// diagonal of 100 by 100 counts as 100. That is enough for a size limit and needs no square root.
float longestEdge(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    auto len = [](const SDL_Vertex& p, const SDL_Vertex& q) {
        return std::max(std::fabs(p.position.x - q.position.x), std::fabs(p.position.y - q.position.y));
    };
    return std::max(len(a, b), std::max(len(b, c), len(c, a)));
}

// Cuts a triangle at its edge midpoints into four of half the size, in the same winding, and
// repeats until the pieces are small enough. An edge of 1024 takes three rounds (512, 256, 128),
// which makes 64 pieces. The depth bounds the work: six rounds bring 8192 down to 128 and make at
// most 4096 pieces per triangle.
void splitInto(std::vector<SDL_Vertex>& out, const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
               int depth) {
    if (depth == 0 || longestEdge(a, b, c) <= kMaxSoftwareTriangleEdge) {
        // Nudged like whole quads above, so no two pieces pair up into a blitted rectangle.
        SDL_Vertex first = a;
        first.position.x += 0.002f;
        out.push_back(first);
        out.push_back(b);
        out.push_back(c);
        return;
    }
    const SDL_Vertex ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
    splitInto(out, a, ab, ca, depth - 1);
    splitInto(out, ab, b, bc, depth - 1);
    splitInto(out, ca, bc, c, depth - 1);
    splitInto(out, ab, bc, ca, depth - 1);
}
} // namespace

// Works on m_sdlVertices, so rasterBatch must have filled it first. False means nothing was large
// and the original vertices should be drawn; true means m_splitVertices replaces the whole batch.
bool SdlRenderer::subdivideLargeTriangles(const int* indices, int indexCount) {
    bool anyLarge = false;
    for (int i = 0; i + 2 < indexCount && !anyLarge; i += 3)
        anyLarge = longestEdge(m_sdlVertices[indices[i]], m_sdlVertices[indices[i + 1]],
                               m_sdlVertices[indices[i + 2]]) > kMaxSoftwareTriangleEdge;
    if (!anyLarge)
        return false;
    m_splitVertices.clear();
    // Small triangles go through as well, as single pieces, because the caller then draws nothing
    // but the split list. Keeping the submitted order matters for blending.
    for (int i = 0; i + 2 < indexCount; i += 3)
        splitInto(m_splitVertices, m_sdlVertices[indices[i]], m_sdlVertices[indices[i + 1]],
                  m_sdlVertices[indices[i + 2]], 6);
    return true;
}

void SdlRenderer::rasterLines(const Vec2* p, int pointCount, const Color4B& color) {
    // Needed because rasterBegin leaves blending off, which would make translucent lines opaque.
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
    for (int i = 0; i + 1 < pointCount; i += 2)
        SDL_RenderDrawLineF(m_renderer, p[i].x, p[i].y, p[i + 1].x, p[i + 1].y);
}

void SdlRenderer::rasterClip(const PixelRect& clip) {
    SDL_Rect r{clip.x, clip.y, clip.w, clip.h};
    SDL_RenderSetClipRect(m_renderer, &r);
    m_clip = clip;
    m_clipOn = true;
}

void SdlRenderer::rasterEnd() {
    SDL_RenderSetClipRect(m_renderer, nullptr);
    m_clipOn = false;
    if (m_target) {
        SDL_SetRenderTarget(m_renderer, nullptr);
        SDL_RenderCopy(m_renderer, m_target, nullptr, nullptr);
    }
    SDL_RenderPresent(m_renderer);
    m_haveFrame = true;
}

void SdlRenderer::releaseFrame(RecordedFrame& frame) {
    for (Command& c : frame.commands)
        if (c.texture)
            const_cast<Texture2D*>(c.texture)->release();
    frame.commands.clear();
    frame.vertices.clear();
    frame.indices.clear();
    frame.points.clear();
}

void SdlRenderer::backendBeginFrame(const Color4B& clear, const PixelRect& viewport) {
    if (!m_deferred) {
        rasterBegin(clear, viewport);
        return;
    }
    // After a finished frame this list is already empty; it matters when a frame was begun but
    // never ended, whose references would otherwise leak.
    releaseFrame(m_recording);
    m_recording.clear = clear;
    m_recording.viewport = viewport;
}

void SdlRenderer::backendDrawBatch(const Texture2D* texture, BlendMode blend, const Vertex* vertices,
                                   int vertexCount, const int* indices, int indexCount) {
    if (!m_deferred) {
        rasterBatch(texture, blend, vertices, vertexCount, indices, indexCount);
        return;
    }
    Command c;
    c.kind = Command::Kind::Batch;
    c.texture = texture;
    if (texture)
        const_cast<Texture2D*>(texture)->retain(); // the picture must outlive the frame
    c.blend = blend;
    RecordedFrame& f = m_recording;
    c.firstVertex = f.vertices.size();
    c.vertexCount = static_cast<size_t>(std::max(0, vertexCount));
    f.vertices.insert(f.vertices.end(), vertices, vertices + c.vertexCount);
    c.firstIndex = f.indices.size();
    c.indexCount = static_cast<size_t>(std::max(0, indexCount));
    f.indices.insert(f.indices.end(), indices, indices + c.indexCount);
    f.commands.push_back(c);
}

void SdlRenderer::backendDrawLines(const Vec2* p, int pointCount, const Color4B& color) {
    if (!m_deferred) {
        rasterLines(p, pointCount, color);
        return;
    }
    Command c;
    c.kind = Command::Kind::Lines;
    c.firstPoint = m_recording.points.size();
    c.pointCount = static_cast<size_t>(std::max(0, pointCount));
    m_recording.points.insert(m_recording.points.end(), p, p + c.pointCount);
    c.color = color;
    m_recording.commands.push_back(c);
}

void SdlRenderer::backendSetClip(const PixelRect& clip) {
    if (!m_deferred) {
        rasterClip(clip);
        return;
    }
    Command c;
    c.kind = Command::Kind::Clip;
    c.clip = clip;
    m_recording.commands.push_back(c);
}

void SdlRenderer::backendEndFrame() {
    if (!m_deferred) {
        rasterEnd();
        return;
    }
    releaseFrame(m_lastFrame);
    std::swap(m_lastFrame, m_recording);
    m_lastFrameRasterised = false;
    m_haveFrame = true;
    if (m_rasteriseEvery)
        replayLastFrame();
}

void SdlRenderer::replayLastFrame() {
    if (m_lastFrameRasterised)
        return;
    m_lastFrameRasterised = true;
    const RecordedFrame& f = m_lastFrame;
    // A frame showing pictures that wait (the first title frame shows seven) decodes them side by
    // side before drawing.
    m_waiting.clear();
    for (const Command& c : f.commands)
        if (c.texture && !c.texture->isDecoded())
            m_waiting.push_back(c.texture);
    if (m_waiting.size() > 1)
        Texture2D::decodeAll(m_waiting.data(), m_waiting.size());
    rasterBegin(f.clear, f.viewport);
    for (const Command& c : f.commands) {
        switch (c.kind) {
        case Command::Kind::Batch:
            rasterBatch(c.texture, c.blend, f.vertices.data() + c.firstVertex,
                        static_cast<int>(c.vertexCount), f.indices.data() + c.firstIndex,
                        static_cast<int>(c.indexCount));
            break;
        case Command::Kind::Lines:
            rasterLines(f.points.data() + c.firstPoint, static_cast<int>(c.pointCount), c.color);
            break;
        case Command::Kind::Clip:
            rasterClip(c.clip);
            break;
        }
    }
    rasterEnd();
}

// Returns false until a frame has been finished. The pixels come from the surface offscreen and
// from the target texture for a window, in both cases as packed RGBA rows.
bool SdlRenderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!m_haveFrame)
        return false;
    if (m_deferred)
        replayLastFrame();
    if (m_surface) {
        width = m_surface->w;
        height = m_surface->h;
        rgba.resize(static_cast<size_t>(width) * height * 4);
        SDL_LockSurface(m_surface);
        // The surface's rows may be padded, so they are copied one at a time into the packed
        // output.
        for (int y = 0; y < height; ++y)
            std::memcpy(&rgba[static_cast<size_t>(y) * width * 4],
                        static_cast<const uint8_t*>(m_surface->pixels) +
                            static_cast<size_t>(y) * m_surface->pitch,
                        static_cast<size_t>(width) * 4);
        SDL_UnlockSurface(m_surface);
        return true;
    }
    // A window drawn to directly, without a target, has no kept copy to read back.
    if (!m_target)
        return false;
    width = m_targetW;
    height = m_targetH;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    // SDL reads from the bound target, so the texture is bound for the read and the window
    // restored afterwards, whether or not the read succeeded.
    SDL_SetRenderTarget(m_renderer, m_target);
    int rc = SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4);
    SDL_SetRenderTarget(m_renderer, nullptr);
    return rc == 0;
}

bool SdlRenderer::saveScreenshot(const std::string& pngPath) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!readPixels(rgba, w, h)) {
        logError("render", "Renderer: no frame to save as \"%s\"", pngPath.c_str());
        return false;
    }
    // The frame is opaque; whatever alpha the blending left is not part of the picture.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    // Only a new file or a plain one is written: a device or /proc entry would swallow the picture.
    struct stat st {};
    if (::stat(pngPath.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        logError("render", "Renderer: cannot write screenshot \"%s\": it is not a plain file",
                 pngPath.c_str());
        return false;
    }
    // The writer checks the file's close too, where a full disk shows up.
    const bool ok = writePng(pngPath, rgba.data(), w, h);
    if (!ok)
        logError("render", "Renderer: cannot write screenshot \"%s\"", pngPath.c_str());
    return ok;
}

} // namespace eng
