#pragma once
// Small helpers the drawing nodes share: a picture's texture corners, mapping a point of the picture
// (0..1, y up) to texture coordinates (works for frames stored rotated), and a growing triangle list
// in world space that is handed to the renderer in one call.
#include "engine/base/Types.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace eng {

class SpriteFrame;
class Texture2D;

/// Texture corners of a picture: bottom-left, bottom-right, top-left, top-right.
struct PictureUV {
    Vec2 corner[4];
    /// (u, v) across the picture, 0..1 each, v upwards.
    Vec2 at(float u, float v) const {
        return corner[0] + (corner[1] - corner[0]) * u + (corner[2] - corner[0]) * v;
    }
};

/// What a sprite shows: a texture and where on it (or nothing: a flat quad in the node's colour).
struct Picture {
    Texture2D* texture = nullptr;
    PictureUV uv;
    Rect trimmed;  ///< where the stored pixels sit in the untrimmed picture (points, y up)
    Size original; ///< untrimmed size (points)
};
Picture pictureFromFrame(const SpriteFrame* frame);
/// `rect` in texture pixels (y down from the top), unrotated.
Picture pictureFromTextureRect(Texture2D* texture, const Rect& rect);

class TriangleList {
public:
    /// Takes the room of a list that died, when one is kept (drawing nodes come and go in a round).
    TriangleList();
    TriangleList(const TriangleList&) = default;
    TriangleList(TriangleList&&) noexcept = default;
    TriangleList& operator=(const TriangleList&) = default;
    TriangleList& operator=(TriangleList&&) noexcept = default;
    /// Gives its room to the next list made.
    ~TriangleList();

    /// Vertex and index arrays kept from lists that died.
    struct Storage {
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
        void clear() {
            vertices.clear();
            indices.clear();
        }
        size_t capacity() const { return vertices.capacity() + indices.capacity(); }
        void swap(Storage& other) noexcept {
            vertices.swap(other.vertices);
            indices.swap(other.indices);
        }
    };
    static constexpr size_t kSpareStorage = 32;
    static void releaseSpareStorage();
    static size_t spareStorageCount();

    void clear() {
        m_vertices.clear();
        m_indices.clear();
    }
    bool empty() const { return m_indices.empty(); }
    /// Room for `quads` quads, so lists refilled every frame stop growing after their first draw.
    void reserveQuads(size_t quads) {
        m_vertices.reserve(quads * 4);
        m_indices.reserve(quads * 6);
    }
    /// A quad from four local corners (bl, br, tl, tr) and their UVs.
    void addQuad(const AffineTransform& t, const Vec2 local[4], const Vec2 uv[4], const Color4B& color);
    /// A rectangle `local` of the node, showing the picture region (u0,v0)-(u1,v1).
    void addRect(const AffineTransform& t, const Rect& local, const PictureUV& uv, float u0, float v0,
                 float u1, float v1, const Color4B& color);
    /// A fan around vertex 0 (local points and UVs).
    void addFan(const AffineTransform& t, const Vec2* local, const Vec2* uv, int count, const Color4B& color);
    /// Draws and keeps the list (callers clear when the geometry changes). Splits past 65535 vertices.
    void draw(Renderer& renderer, const Texture2D* texture, BlendMode blend) const;
    size_t vertexCount() const { return m_vertices.size(); }
    const std::vector<Vertex>& vertices() const { return m_vertices; }

private:
    std::vector<Vertex> m_vertices;
    std::vector<uint16_t> m_indices;
};

/// Colour of a node as drawn: displayed colour and opacity.
inline Color4B drawColor(const Color3B& c, uint8_t opacity) { return Color4B(c, opacity); }

} // namespace eng
