#pragma once
// A bitmap font from the text .fnt format: "info", "common", "page", "chars", "char", "kernings" and
// "kerning" lines of key=value pairs. Page images are relative to the .fnt file's folder.
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace eng {

class Texture2D;

struct BitmapGlyph {
    Rect rect;         ///< in the page texture, pixels
    float xOffset = 0; ///< from the pen to the glyph's left edge
    float yOffset = 0; ///< from the line's top to the glyph's top
    float xAdvance = 0;
    int page = 0;
};

class BitmapFont : public Ref {
public:
    /// Cached by name; null (one log line naming it) when the file is missing or has no glyphs.
    static BitmapFont* getOrLoad(const std::string& fntName);
    static void purgeCache();
    /// Parses .fnt text; page names are kept as written. Null when nothing usable is found.
    static BitmapFont* createWithText(const std::string& text, const std::string& nameForLog);
    ~BitmapFont() override;

    float getLineHeight() const { return m_lineHeight; }
    const BitmapGlyph* glyph(uint32_t codepoint) const;
    int kerning(uint32_t first, uint32_t second) const;
    const std::vector<std::string>& getPageFiles() const { return m_pageFiles; }
    /// Null when the page image is missing (logged by the texture cache).
    Texture2D* getPageTexture(int page) const;
    /// Loads page images relative to `folder` (with a trailing '/', or empty).
    void loadPages(const std::string& folder);
    /// Uses a texture made elsewhere as page `page` (generated fonts).
    void setPageTexture(int page, Texture2D* texture);
    /// Makes `font` the answer to getOrLoad(name).
    static void addToCache(const std::string& name, BitmapFont* font);

    bool init() { return true; }

private:
    float m_lineHeight = 0;
    float m_base = 0;
    std::map<uint32_t, BitmapGlyph> m_glyphs;
    std::map<uint64_t, int> m_kernings;
    std::vector<std::string> m_pageFiles;
    std::vector<Texture2D*> m_pages;
};

} // namespace eng
