/*
 * Carries out the shared batching code's clears, clips, batches and lines as WebGL calls on one
 * canvas. A context must be current before any GL call, so create opens one first and then has
 * buildProgram set up the single program, the vertex buffer and a white texture. Each frame starts
 * with backendBeginFrame, which sets the viewport, the shader's view size and the scissor that
 * backendSetClip later moves. Batches and lines both fill m_stream and leave through drawArrays.
 * Positions count from the top left, so the shader, the scissor and the screenshot flip rows.
 */
#include "engine/web/WebGlRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

#include <GLES2/gl2.h>
#include <emscripten/html5.h>

#include <algorithm>

namespace eng {

namespace {
// In a view of 1280 by 720, pixel (320, 0) gives 320 / 1280 * 2 - 1 = -0.5 across and 0 - 1 = -1
// down; y is then negated to 1, GL's top edge.
const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec2 u_viewSize;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    // Output pixels, origin top left, to clip space.
    vec2 clip = a_position / u_viewSize * 2.0 - 1.0;
    gl_Position = vec4(clip.x, -clip.y, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
})";

// Texel and vertex colour are multiplied, so a white texel leaves the vertex colour as it is.
// Colour is not multiplied by alpha here, because the blend functions do that with GL_SRC_ALPHA.
const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
})";

// Owns one GL texture name. The flag is held weakly because a strong reference would keep it alive
// after the renderer let go of it, and the destructor would then call GL for a context already
// destroyed.
class GlTextureData : public TextureData {
public:
    GlTextureData(GLuint texture, std::weak_ptr<bool> alive)
        : m_texture(texture), m_alive(std::move(alive)) {}
    ~GlTextureData() override {
        // Once the renderer (and its context) is gone the texture went with it.
        if (!m_alive.expired())
            glDeleteTextures(1, &m_texture);
    }
    GLuint texture() const { return m_texture; }

private:
    GLuint m_texture;
    std::weak_ptr<bool> m_alive;
};

// Gives 0 on failure, which GL does not use as a shader name, so the caller can test the result
// directly.
GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zeroed, with one byte held back, so the text stays terminated even if no log is written.
        char log[512] = {0};
        glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
        logError("render", "WebGL: shader does not compile: %s", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The caller owns the returned name. The new texture stays bound, which does not disturb drawing,
// as drawArrays binds its own texture first.
GLuint makeTexture(const uint8_t* rgba, int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Sizes need not be powers of two: clamp and no mipmaps keep WebGL 1 happy with any of them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return texture;
}
} // namespace

std::unique_ptr<WebGlRenderer> WebGlRenderer::create(const std::string& selector) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    // Without an alpha channel the page behind does not show through, whatever alpha the blending
    // works out. Depth and stencil are left out because drawing order alone decides what lies on
    // top.
    attrs.alpha = false;
    attrs.depth = false;
    attrs.stencil = false;
    attrs.antialias = false;
    attrs.premultipliedAlpha = false;
    // Kept so a test (or the player's screenshot) can read the frame after it was shown.
    attrs.preserveDrawingBuffer = true;
    attrs.majorVersion = 2;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(selector.c_str(), &attrs);
    if (context <= 0) {
        attrs.majorVersion = 1;
        context = emscripten_webgl_create_context(selector.c_str(), &attrs);
    }
    if (context <= 0) {
        logError("render", "WebGL: this browser gives no WebGL context on %s", selector.c_str());
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    std::unique_ptr<WebGlRenderer> out(new WebGlRenderer());
    // Set before buildProgram, so that when it fails the destructor of the dropped renderer
    // destroys the context.
    out->m_context = static_cast<int>(context);
    out->m_selector = selector;
    if (!out->buildProgram())
        return nullptr;
    logInfo("render", "WebGL %d context on %s", attrs.majorVersion, selector.c_str());
    out->followCanvasSize();
    return out;
}

WebGlRenderer::~WebGlRenderer() {
    // The flag goes before the context: a texture destroyed from here on finds it expired and
    // makes no GL call.
    m_alive.reset();
    if (m_context > 0)
        emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(m_context));
}

bool WebGlRenderer::buildProgram() {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vs || !fs)
        return false;
    m_program = glCreateProgram();
    glAttachShader(m_program, vs);
    glAttachShader(m_program, fs);
    // Attribute locations take effect at linking, so they are fixed first. 0, 1 and 2 are the
    // numbers drawArrays uses for the vertex fields.
    glBindAttribLocation(m_program, 0, "a_position");
    glBindAttribLocation(m_program, 1, "a_uv");
    glBindAttribLocation(m_program, 2, "a_color");
    glLinkProgram(m_program);
    // The program keeps attached shaders alive, so deleting them here just lets them go with it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        logError("render", "WebGL: shader program does not link");
        return false;
    }
    // Uniform calls write to the program in use, so this must precede them. It stays in use for
    // backendBeginFrame and the draws.
    glUseProgram(m_program);
    m_viewSizeUniform = glGetUniformLocation(m_program, "u_viewSize");
    glUniform1i(glGetUniformLocation(m_program, "u_texture"), 0);
    glGenBuffers(1, &m_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    const uint8_t white[4] = {255, 255, 255, 255};
    m_white = makeTexture(white, 1, 1); // flat colour samples this, so one shader serves both
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    // The y flip in the vertex shader reverses the winding of triangles, so none may be dropped
    // for the way it faces.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    return true;
}

// Compares with the last size seen, so setOutputSize runs just on a change. A canvas reported as
// zero wide or high leaves the previous size in force.
void WebGlRenderer::followCanvasSize() {
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(m_selector.c_str(), &w, &h);
    if (w > 0 && h > 0 && (w != m_width || h != m_height)) {
        m_width = w;
        m_height = h;
        setOutputSize(w, h);
    }
}

std::unique_ptr<TextureData> WebGlRenderer::createTexture(const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0)
        return nullptr;
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    // Each side is checked alone: with a limit of 4096, a 5000x10 picture is refused however few
    // pixels it has.
    if (width > maxSide || height > maxSide) {
        logWarning("render", "WebGL: a %dx%d texture is larger than this browser's %d", width, height,
                   maxSide);
        return nullptr;
    }
    return std::make_unique<GlTextureData>(makeTexture(rgba, width, height), m_alive);
}

void WebGlRenderer::backendBeginFrame(const Color4B& clear, const PixelRect& viewport) {
    followCanvasSize();
    glViewport(0, 0, m_width, m_height);
    glUniform2f(m_viewSizeUniform, static_cast<float>(m_width), static_cast<float>(m_height));
    // Bars stay black; the design area takes the clear colour.
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the scissor, so the test is off for this clear of the whole canvas and on for
    // the next one. It then stays on for the clips that follow.
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, m_height - viewport.y - viewport.h, viewport.w, viewport.h);
    glClearColor(clear.r / 255.f, clear.g / 255.f, clear.b / 255.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// On a canvas 720 high, a clip at y 100 and 200 high starts at GL row 720 - 100 - 200 = 420. A
// negative size is a GL error that would leave the old scissor in place, so it becomes 0, which
// lets nothing through.
void WebGlRenderer::backendSetClip(const PixelRect& clip) {
    // GL counts rows from the bottom.
    glScissor(clip.x, m_height - clip.y - clip.h, std::max(0, clip.w), std::max(0, clip.h));
}

// The caller fills m_stream and sets the blending first. The buffer must be bound before the
// attribute pointers are set, since they refer to the buffer bound at that moment and their last
// argument is a byte offset into it.
void WebGlRenderer::drawArrays(unsigned mode, unsigned texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_stream.size() * sizeof(GlVertex)),
                 m_stream.data(), GL_STREAM_DRAW);
    const GLsizei stride = sizeof(GlVertex);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GlVertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GlVertex, u)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(GlVertex, r)));
    glDrawArrays(mode, 0, static_cast<GLsizei>(m_stream.size()));
}

void WebGlRenderer::backendDrawBatch(const Texture2D* texture, BlendMode blend, const Vertex* vertices,
                                     int vertexCount, const int* indices, int indexCount) {
    GLuint glTexture = m_white;
    if (texture) {
        // createTexture hands out GlTextureData and no other type, which the cast relies on. A
        // texture without data drops the batch instead of drawing it in flat colour.
        auto* data = static_cast<GlTextureData*>(texture->getBackendData(*this));
        if (!data)
            return;
        glTexture = data->texture();
    }
    // Straight alpha, as the window's renderer blends: source-over, or added light for glows.
    if (blend == BlendMode::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The batch's indices are ints (more than 65535 vertices may share one), which WebGL 1 cannot
    // index with: the triangles go as a plain stream instead.
    m_stream.clear();
    m_stream.reserve(static_cast<size_t>(indexCount));
    for (int i = 0; i < indexCount; ++i) {
        const int at = indices[i];
        // An index outside the batch would read beyond the vertices.
        if (at < 0 || at >= vertexCount)
            continue;
        const Vertex& v = vertices[at];
        // Without a texture, 0.5, 0.5 samples the middle of the one white pixel.
        m_stream.push_back({v.position.x, v.position.y, texture ? v.uv.x : 0.5f, texture ? v.uv.y : 0.5f,
                            v.color.r, v.color.g, v.color.b, v.color.a});
    }
    // Triangles take three vertices each, so a remainder of one or two is cut: 8 become 6.
    m_stream.resize(m_stream.size() - m_stream.size() % 3);
    if (!m_stream.empty())
        drawArrays(GL_TRIANGLES, glTexture);
}

// Points are read in pairs, each a separate segment: 4 points give two lines, and an odd last
// point is ignored. The blending is set again because the batch before may have been additive.
void WebGlRenderer::backendDrawLines(const Vec2* pixelPoints, int pointCount, const Color4B& color) {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_stream.clear();
    for (int i = 0; i + 1 < pointCount; i += 2)
        for (int k = 0; k < 2; ++k)
            m_stream.push_back(
                {pixelPoints[i + k].x, pixelPoints[i + k].y, 0.5f, 0.5f, color.r, color.g, color.b, color.a});
    if (!m_stream.empty())
        drawArrays(GL_LINES, m_white);
}

void WebGlRenderer::backendEndFrame() {
    // The browser presents the canvas when the frame's callback returns.
}

bool WebGlRenderer::saveScreenshot(const std::string& pngPath) {
    if (m_width <= 0 || m_height <= 0)
        return false;
    // The cast comes first so that the product is worked out in size_t and not in int.
    std::vector<uint8_t> pixels(static_cast<size_t>(m_width) * m_height * 4);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom up; the PNG's top down.
    const size_t stride = static_cast<size_t>(m_width) * 4;
    // Rows trade places up to the middle: of 5 rows, 0 and 4 swap, then 1 and 3, and row 2 stays.
    for (int y = 0; y < m_height / 2; ++y)
        std::swap_ranges(pixels.begin() + y * stride, pixels.begin() + (y + 1) * stride,
                         pixels.begin() + (m_height - 1 - y) * stride);
    if (!writePng(pngPath, pixels.data(), m_width, m_height)) {
        logWarning("render", "WebGL: cannot write the screenshot %s", pngPath.c_str());
        return false;
    }
    return true;
}

} // namespace eng
