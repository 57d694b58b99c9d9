#include "engine/render/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/render/Image.h"

#include <cstring>

namespace eng {

Texture2D* Texture2D::createWithImageData(const std::vector<uint8_t>& bytes, const std::string& nameForLog) {
    DecodedImage image;
    if (!decodeImage(bytes.data(), bytes.size(), image)) {
        log("Texture2D: cannot decode image \"%s\"", nameForLog.c_str());
        return nullptr;
    }
    Texture2D* texture = createWithPixels(image.rgba.data(), image.width, image.height);
    if (texture)
        texture->setName(nameForLog);
    return texture;
}

Texture2D* Texture2D::createWithPixels(const uint8_t* rgba, int width, int height) {
    return createAutoreleased<Texture2D>(rgba, width, height);
}

bool Texture2D::init(const uint8_t* rgba, int width, int height) {
    if (width <= 0 || height <= 0)
        return false;
    updatePixels(rgba, width, height);
    return true;
}

void Texture2D::updatePixels(const uint8_t* rgba, int width, int height) {
    m_width = width;
    m_height = height;
    m_pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    if (rgba)
        std::memcpy(m_pixels.data(), rgba, m_pixels.size());
    m_backendData.reset();
    m_backendId = 0;
    m_uploadFailed = false;
}

TextureData* Texture2D::getBackendData(Renderer& renderer) const {
    if (m_backendId != renderer.getId()) {
        m_backendData = renderer.createTexture(m_pixels.data(), m_width, m_height);
        m_backendId = renderer.getId();
        m_uploadFailed = !m_backendData;
        if (m_uploadFailed)
            log("Texture2D: upload of \"%s\" (%dx%d) failed", m_name.c_str(), m_width, m_height);
    }
    return m_backendData.get();
}

} // namespace eng
