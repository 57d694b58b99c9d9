/*
 * Parses text .fnt descriptions into glyph, kerning and page-name tables, and keeps fonts in one
 * process-wide cache keyed by name. getOrLoad reads the file, passes its text to createWithText,
 * then loads the page images and retains the font for the cache. A freshly parsed font has page
 * names but no textures until loadPages or setPageTexture runs. A font holds one reference on each
 * non-null page texture, and the cache holds one on each non-null font.
 */
#include "engine/render/BitmapFont.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <sstream>

namespace eng {

namespace {

// Never destroyed, like the fonts it holds.
std::map<std::string, BitmapFont*>& fontCache() {
    static auto* c = new std::map<std::string, BitmapFont*>();
    return *c;
}

// Splits `key=value key="quoted value"` pairs.
std::map<std::string, std::string> pairsOf(const std::string& line, std::string& tag) {
    std::map<std::string, std::string> out;
    size_t i = 0;
    while (i < line.size() && line[i] == ' ')
        ++i;
    // The first word becomes the tag. A line of one word leaves i at npos, so the loop is skipped
    // and the map stays empty.
    size_t tagEnd = line.find(' ', i);
    tag = line.substr(i, tagEnd == std::string::npos ? std::string::npos : tagEnd - i);
    i = tagEnd;
    while (i != std::string::npos && i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        size_t eq = line.find('=', i);
        if (eq == std::string::npos)
            break;
        std::string key = line.substr(i, eq - i);
        size_t v = eq + 1;
        std::string value;
        // A quoted value may hold spaces: file="my font.png" yields my font.png and scanning
        // resumes after the closing quote. Without a closing quote the rest of the line is the
        // value.
        if (v < line.size() && line[v] == '"') {
            size_t close = line.find('"', v + 1);
            value = line.substr(v + 1, close == std::string::npos ? std::string::npos : close - v - 1);
            i = close == std::string::npos ? line.size() : close + 1;
        } else {
            size_t end = line.find_first_of(" \t\r", v);
            value = line.substr(v, end == std::string::npos ? std::string::npos : end - v);
            i = end;
        }
        // A repeated key keeps its last value.
        out[key] = value;
    }
    return out;
}

// Every value of a font is a pixel measure or a code point; anything beyond this is damage, and
// bounding it keeps the conversions to integers defined.
constexpr float kMaxFontNumber = 2097152.f;

// Missing, unparseable and out-of-range values all read as 0, so callers cannot tell an absent key
// from a zero. std::stof takes a leading number, so "12px" gives 12.
float num(const std::map<std::string, std::string>& m, const char* key) {
    auto it = m.find(key);
    if (it == m.end())
        return 0.f;
    float v = 0.f;
    try {
        v = std::stof(it->second);
    } catch (...) {
        return 0.f;
    }
    // NaN has to be caught here: comparisons with it are false, so the clamp below would turn it
    // into -2097152.
    if (!(v == v))
        return 0.f;
    return std::max(-kMaxFontNumber, std::min(v, kMaxFontNumber));
}

} // namespace

BitmapFont::~BitmapFont() {
    for (Texture2D* t : m_pages)
        if (t)
            t->release();
}

// The returned font belongs to the autorelease pool, so a caller that keeps it must retain it.
// Lines with other tags are ignored.
BitmapFont* BitmapFont::createWithText(const std::string& text, const std::string& nameForLog) {
    BitmapFont* font = createAutoreleased<BitmapFont>();
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::string tag;
        auto kv = pairsOf(line, tag);
        if (tag == "common") {
            font->m_lineHeight = num(kv, "lineHeight");
            font->m_base = num(kv, "base");
        } else if (tag == "page") {
            int id = static_cast<int>(num(kv, "id"));
            // The bound stops a damaged id from growing the list without limit. Id 3 on an empty
            // list makes four entries, the first three with empty names, which loadPages turns
            // into null pages.
            if (id < 0 || id > 64)
                continue;
            if (static_cast<int>(font->m_pageFiles.size()) <= id)
                font->m_pageFiles.resize(id + 1);
            font->m_pageFiles[id] = kv["file"];
        } else if (tag == "char") {
            BitmapGlyph g;
            g.rect = Rect(num(kv, "x"), num(kv, "y"), num(kv, "width"), num(kv, "height"));
            g.xOffset = num(kv, "xoffset");
            g.yOffset = num(kv, "yoffset");
            g.xAdvance = num(kv, "xadvance");
            g.page = static_cast<int>(num(kv, "page"));
            float id = num(kv, "id");
            // Checked before the cast below, because converting a negative float to unsigned is
            // undefined. A repeated id replaces the earlier glyph.
            if (id < 0 || g.rect.size.width < 0 || g.rect.size.height < 0)
                continue;
            font->m_glyphs[static_cast<uint32_t>(id)] = g;
        } else if (tag == "kerning") {
            // A pair naming a negative glyph can match no character (and has no unsigned key).
            float first = num(kv, "first"), second = num(kv, "second");
            if (first < 0 || second < 0)
                continue;
            // The first glyph fills the high 32 bits and the second the low ones, so order
            // matters: 65 then 86 is a different key from 86 then 65. kerning() must build its key
            // the same way.
            uint64_t a = static_cast<uint32_t>(first);
            uint64_t b = static_cast<uint32_t>(second);
            font->m_kernings[(a << 32) | b] = static_cast<int>(num(kv, "amount"));
        }
    }
    if (font->m_glyphs.empty()) {
        logWarning("render", "BitmapFont: \"%s\" has no glyphs", nameForLog.c_str());
        return nullptr; // the autorelease pool frees it
    }
    // Without a positive lineHeight the tallest glyph stands in: heights 20, 31 and 28 give 31.
    if (font->m_lineHeight <= 0.f) {
        for (auto& g : font->m_glyphs)
            font->m_lineHeight = std::max(font->m_lineHeight, g.second.rect.size.height);
    }
    return font;
}

// The cache owns the returned font. A caller that must outlast purgeCache or a replacement through
// addToCache needs its own reference.
BitmapFont* BitmapFont::getOrLoad(const std::string& fntName) {
    auto it = fontCache().find(fntName);
    // A remembered null counts as a hit too, so the file is not looked up again.
    if (it != fontCache().end())
        return it->second;
    FileUtils* fu = FileUtils::getInstance();
    BitmapFont* font = nullptr;
    if (!fu->isFileExist(fntName)) {
        logWarning("render", "BitmapFont: font \"%s\" not found", fntName.c_str());
    } else {
        font = createWithText(fu->getStringFromFile(fntName), fntName);
        if (font) {
            // "fonts/a.fnt" gives the folder "fonts/", and a bare file name gives an empty one.
            size_t slash = fntName.find_last_of('/');
            font->loadPages(slash == std::string::npos ? std::string() : fntName.substr(0, slash + 1));
            // Without this reference the pool would free the font and leave a dangling pointer in
            // the cache.
            font->retain();
        }
    }
    fontCache()[fntName] = font; // a missing font is remembered, so it is reported once
    return font;
}

// Remembered misses go as well, so the next getOrLoad tries those files again. Fonts retained
// elsewhere live on.
void BitmapFont::purgeCache() {
    for (auto& kv : fontCache())
        if (kv.second)
            kv.second->release();
    fontCache().clear();
}

// Replaces all pages, including those given through setPageTexture. Each file name adds exactly
// one entry, null when it has no image, so glyph page numbers keep matching their index.
void BitmapFont::loadPages(const std::string& folder) {
    for (Texture2D* t : m_pages)
        if (t)
            t->release();
    m_pages.clear();
    for (const std::string& file : m_pageFiles) {
        Texture2D* t = file.empty() ? nullptr : TextureCache::getInstance()->addImage(folder + file);
        if (t)
            t->retain();
        m_pages.push_back(t);
    }
}

void BitmapFont::setPageTexture(int page, Texture2D* texture) {
    if (page < 0 || page > 64)
        return;
    if (static_cast<int>(m_pages.size()) <= page)
        m_pages.resize(page + 1, nullptr);
    // The new texture is retained before the old one is released: setting the same texture again
    // could otherwise destroy it when this font holds its last reference.
    if (texture)
        texture->retain();
    if (m_pages[page])
        m_pages[page]->release();
    m_pages[page] = texture;
}

// Retains before releasing, for the same reason as setPageTexture. Storing null makes getOrLoad
// answer null for this name without looking for a file.
void BitmapFont::addToCache(const std::string& name, BitmapFont* font) {
    if (font)
        font->retain();
    auto it = fontCache().find(name);
    if (it != fontCache().end() && it->second)
        it->second->release();
    fontCache()[name] = font;
}

// The pointer leads into the font's own map and is good only while the font lives.
const BitmapGlyph* BitmapFont::glyph(uint32_t cp) const {
    auto it = m_glyphs.find(cp);
    return it == m_glyphs.end() ? nullptr : &it->second;
}

int BitmapFont::kerning(uint32_t first, uint32_t second) const {
    auto it = m_kernings.find((static_cast<uint64_t>(first) << 32) | second);
    return it == m_kernings.end() ? 0 : it->second;
}

// A glyph's page number comes from the file unchecked, so the range test here is what keeps a bad
// one from indexing outside the list.
Texture2D* BitmapFont::getPageTexture(int page) const {
    return page >= 0 && page < static_cast<int>(m_pages.size()) ? m_pages[page] : nullptr;
}

} // namespace eng
