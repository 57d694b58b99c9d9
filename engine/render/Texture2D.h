#pragma once
// An image in RGBA8 (straight alpha, top row first). The pixels stay on the CPU side so any backend can
// take its own copy the first time it draws the texture; a new backend simply uploads again.
// A texture made from a file may wait to be decoded: its size comes from the file's header, and the
// pixels are decoded the first time they are needed (drawn, read) or when decode() is called, so
// loading a sprite sheet costs nothing until the sheet is shown.
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Texture2D : public Ref {
public:
    /// Decodes PNG or JPEG bytes; null (and one log line naming `nameForLog`) when they cannot be read.
    static Texture2D* createWithImageData(const std::vector<uint8_t>& bytes, const std::string& nameForLog);
    /// Keeps the PNG or JPEG bytes and decodes them on first use; null (logged) when the header cannot
    /// be read. A body that fails to decode later is logged and leaves the texture transparent.
    static Texture2D* createDeferred(std::vector<uint8_t>&& bytes, const std::string& nameForLog);
    /// Sized from `head` (the file's first bytes); the file itself is read through FileUtils and
    /// decoded on first use. Null when the head holds no readable image header.
    static Texture2D* createDeferredFromFile(const std::vector<uint8_t>& head, const std::string& file);
    /// Takes a copy of `width` x `height` RGBA8 pixels.
    static Texture2D* createWithPixels(const uint8_t* rgba, int width, int height);

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    /// Size in design points: pixels divided by the content scale (1 unless text was rasterised larger).
    Size getContentSize() const { return {m_width / m_contentScale, m_height / m_contentScale}; }
    void setContentScale(float scale) { m_contentScale = scale > 0.f ? scale : 1.f; }
    float getContentScale() const { return m_contentScale; }

    /// The pixels, decoded first if they were waiting.
    const PixelBuffer& getPixels() const;
    /// Replaces the pixels (the size may change); every backend copy is dropped and made again.
    void updatePixels(const uint8_t* rgba, int width, int height);
    /// Decodes now if the pixels were waiting; false when they could not be decoded.
    bool decode() const;
    /// decode() on each of `textures` (nulls and decoded ones are passed over), the pictures side by
    /// side on up to kMaxDecodeHelpers more threads; the files are read on this one.
    static void decodeAll(const Texture2D* const* textures, size_t count);
    static constexpr size_t kMaxDecodeHelpers = 3;
    /// Reads the waiting file now and decodes it on a thread of its own, for a picture about to be
    /// shown: the first use then only waits for what is left. Nothing happens when none waits.
    void decodeInBackground() const;
    bool isDecoded() const { return m_encoded.empty() && !m_fileWaits && !m_background; }
    /// Every pixel is known to be opaque (decoded from a picture without alpha); false when unknown.
    bool isOpaque() const { return m_opaque; }

    /// The copy `renderer` holds of this texture, uploaded on first use; null when the upload failed.
    TextureData* getBackendData(Renderer& renderer) const;

    /// Name it was loaded under (for log lines); empty for generated textures.
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }

    bool init(const uint8_t* rgba, int width, int height);

private:
    /// Moves the waiting file bytes into `bytes` (reading the file first if it waits); false when
    /// nothing waits.
    bool takeEncoded(std::vector<uint8_t>& bytes) const;
    /// Takes a decoding's result as the pixels; a failed one is logged and leaves them transparent.
    bool finishDecode(bool decoded, DecodedImage& image) const;
    /// Waits for a decoding in the background and takes its result; false when none was running.
    bool finishBackground(bool& decoded) const;

    struct BackgroundDecode; // the bytes, the result and the thread working on them
    struct BackgroundDecodeEnd {
        void operator()(BackgroundDecode* job) const; // waits for the thread
    };
    mutable std::unique_ptr<BackgroundDecode, BackgroundDecodeEnd> m_background;

    mutable PixelBuffer m_pixels;
    mutable std::vector<uint8_t> m_encoded; ///< the file's bytes while decoding waits
    mutable bool m_fileWaits = false;       ///< the file (m_name) is still to be read and decoded
    mutable bool m_opaque = false;
    int m_width = 0;
    int m_height = 0;
    float m_contentScale = 1.f;
    std::string m_name;
    mutable uint64_t m_backendId = 0;
    mutable std::unique_ptr<TextureData> m_backendData;
    mutable bool m_uploadFailed = false;
};

} // namespace eng
