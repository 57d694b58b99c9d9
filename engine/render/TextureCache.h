#pragma once
// Textures by file name, read through FileUtils (so the resource package answers first). A missing or
// unreadable image gives null and one log line naming it (once: later asks stay quiet).
#include "engine/render/Texture2D.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace eng {

class TextureCache {
public:
    static TextureCache* getInstance();
    static void destroyInstance();

    /// The cached texture, loading it on first use; null when the image is missing or its header is
    /// damaged. Its pixels are decoded when first drawn or read (Texture2D::decode does it earlier).
    Texture2D* addImage(const std::string& name);
    /// Caches a texture made elsewhere under `key` (retained).
    void addTexture(const std::string& key, Texture2D* texture);
    /// Null when not cached (never loads).
    Texture2D* getTextureForKey(const std::string& name) const;
    void removeAllTextures();
    size_t size() const { return m_textures.size(); }
    /// Keys of the cached textures whose pixels still wait to be decoded (for a loading screen).
    std::vector<std::string> waitingTextures() const;

    ~TextureCache();

private:
    TextureCache() = default;
    std::string keyFor(const std::string& name) const;

    std::map<std::string, Texture2D*> m_textures; // by resolved path
    std::map<std::string, std::string> m_keys;    // name as asked -> resolved path
    std::set<std::string> m_reportedMissing;
};

} // namespace eng
