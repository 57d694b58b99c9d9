#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace eng {

namespace {
TextureCache* s_textureCache = nullptr;
}

TextureCache* TextureCache::getInstance() {
    if (!s_textureCache)
        s_textureCache = new TextureCache();
    return s_textureCache;
}

void TextureCache::destroyInstance() {
    delete s_textureCache;
    s_textureCache = nullptr;
}

TextureCache::~TextureCache() { removeAllTextures(); }

// An unresolved name serves as its own key, which lets generated textures be cached under made-up
// names.
std::string TextureCache::keyFor(const std::string& name) const {
    std::string resolved = FileUtils::getInstance()->resolve(name);
    return resolved.empty() ? name : resolved;
}

namespace {
constexpr size_t kHeadBytes = 4096; // a PNG's size is in its first 33 bytes; most JPEGs' in the first few KB
}

Texture2D* TextureCache::addImage(const std::string& name) {
    if (name.empty())
        return nullptr;
    auto direct = m_textures.find(name);
    if (direct != m_textures.end())
        return direct->second;
    // Names asked before skip the search-path walk (a coin sprite is made many times a second).
    auto alias = m_keys.find(name);
    if (alias != m_keys.end()) {
        auto hit = m_textures.find(alias->second);
        if (hit != m_textures.end())
            return hit->second;
    }
    if (m_reportedMissing.count(name))
        return nullptr;
    std::string key = keyFor(name);
    auto it = m_textures.find(key);
    if (it != m_textures.end()) {
        m_keys[name] = key;
        return it->second;
    }

    FileUtils* fu = FileUtils::getInstance();
    if (!fu->isFileExist(name)) {
        if (m_reportedMissing.insert(name).second)
            logWarning("render", "TextureCache: image \"%s\" not found", name.c_str());
        return nullptr;
    }
    // Only the header is read now, from the file's first bytes (a JPEG whose header lies further in
    // is read whole); the pixels are read and decoded when the texture is first drawn or asked to.
    Texture2D* texture = Texture2D::createDeferredFromFile(fu->getHeadOfFile(name, kHeadBytes), name);
    if (!texture)
        texture = Texture2D::createDeferred(fu->getDataFromFile(name), name);
    if (!texture) {
        m_reportedMissing.insert(name);
        return nullptr;
    }
    texture->retain();
    m_textures[key] = texture;
    m_keys[name] = key;
    return texture;
}

void TextureCache::addTexture(const std::string& key, Texture2D* texture) {
    if (!texture)
        return;
    // Retaining before releasing the old entry keeps the texture alive when the same one is added
    // again under its key.
    texture->retain();
    auto it = m_textures.find(key);
    if (it != m_textures.end())
        it->second->release();
    m_textures[key] = texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
    auto it = m_textures.find(name);
    if (it != m_textures.end())
        return it->second;
    it = m_textures.find(keyFor(name));
    return it != m_textures.end() ? it->second : nullptr;
}

std::vector<std::string> TextureCache::waitingTextures() const {
    std::vector<std::string> keys;
    for (const auto& kv : m_textures)
        if (!kv.second->isDecoded())
            keys.push_back(kv.first);
    return keys;
}

void TextureCache::removeAllTextures() {
    for (auto& kv : m_textures)
        kv.second->release();
    m_textures.clear();
    m_keys.clear();
    m_reportedMissing.clear();
}

} // namespace eng
