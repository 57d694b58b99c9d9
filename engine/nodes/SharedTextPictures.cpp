/*
 * Keeps rendered label textures in one process-wide map, keyed by font, style and text. find and
 * keep first compare the resource generation and empty the map if it changed, then build the key
 * in a shared buffer. keep holds one reference per texture and evicts by last use once the byte
 * total passes the budget. That total must match the entries, so removal goes through drop.
 */
#include "engine/nodes/SharedTextPictures.h"

#include "engine/io/FileUtils.h"
#include "engine/render/Texture2D.h"

#include <cstdio>
#include <unordered_map>

namespace eng {

namespace {
constexpr size_t kBudgetBytes = 8u << 20; // a few screens of dialog text

struct PictureEntry {
    Texture2D* texture = nullptr;
    std::vector<std::string> lines;
    size_t bytes = 0;
    unsigned long lastUse = 0;
};

struct Cache {
    std::unordered_map<std::string, PictureEntry> entries;
    size_t bytes = 0;
    unsigned long clock = 0;
    unsigned long generation = 0;
    std::string key; ///< reused for every lookup
};

Cache& cache() {
    static auto* c = new Cache(); // never destroyed: labels may draw while statics go away
    return *c;
}

// Subtracts the bytes and releases the texture before erasing, because the entry holding both is
// gone afterwards.
void drop(Cache& c, std::unordered_map<std::string, PictureEntry>::iterator it) {
    c.bytes -= it->second.bytes;
    it->second.texture->release();
    c.entries.erase(it);
}

// Fonts may come from the resources, so a change of resource sources makes every picture stale.
void checkGeneration(Cache& c) {
    if (c.generation == FileUtils::generation())
        return;
    c.generation = FileUtils::generation();
    while (!c.entries.empty())
        drop(c, c.entries.begin());
}

// Whatever changes the pixels has to be part of this key, or two different looks would share one
// picture. The returned reference is the shared buffer, valid until the next call overwrites it.
const std::string& keyFor(Cache& c, const std::string& text, const TextStyle& s) {
    char style[192];
    std::snprintf(style, sizeof style, "|%g|%02x%02x%02x%02x|%02x%02x%02x%02x|%d|%gx%g|%d%d|%g|", s.fontSize,
                  s.fillColor.r, s.fillColor.g, s.fillColor.b, s.fillColor.a, s.outlineColor.r,
                  s.outlineColor.g, s.outlineColor.b, s.outlineColor.a, s.outlineWidth, s.dimensions.width,
                  s.dimensions.height, static_cast<int>(s.hAlign), static_cast<int>(s.vAlign),
                  s.pixelsPerPoint);
    c.key.assign(s.fontName);
    c.key.append(style);
    c.key.append(text);
    return c.key;
}
} // namespace

SharedTextPictures::Picture SharedTextPictures::find(const std::string& text, const TextStyle& style) {
    Cache& c = cache();
    checkGeneration(c);
    auto it = c.entries.find(keyFor(c, text, style));
    if (it == c.entries.end())
        return Picture();
    it->second.lastUse = ++c.clock;
    // `lines` points into the map entry, so it dangles once that entry is dropped; copy the lines
    // to keep them longer.
    return Picture{it->second.texture, &it->second.lines};
}

void SharedTextPictures::keep(const std::string& text, const TextStyle& style, Texture2D* texture,
                              const std::vector<std::string>& lines) {
    if (!texture)
        return;
    Cache& c = cache();
    checkGeneration(c);
    // Four bytes per pixel: a 512 x 256 picture counts as 524288 bytes, a sixteenth of the budget.
    const size_t bytes = static_cast<size_t>(texture->getPixelsWide()) * texture->getPixelsHigh() * 4;
    if (bytes > kBudgetBytes / 4)
        return; // one huge text would push everything else out
    const std::string& key = keyFor(c, text, style);
    auto found = c.entries.find(key);
    if (found != c.entries.end())
        drop(c, found);
    texture->retain();
    PictureEntry& e = c.entries[key];
    e.texture = texture;
    e.lines = lines;
    e.bytes = bytes;
    e.lastUse = ++c.clock;
    c.bytes += bytes;
    // A reference count of 1 means only the cache still holds the texture. Each round scans for
    // the least recently used of those; if there is none, the total stays above the budget until a
    // later keep.
    while (c.bytes > kBudgetBytes) {
        auto oldest = c.entries.end();
        for (auto it = c.entries.begin(); it != c.entries.end(); ++it)
            if (it->second.texture->getReferenceCount() == 1 &&
                (oldest == c.entries.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        if (oldest == c.entries.end())
            break; // every picture is on screen
        drop(c, oldest);
    }
}

void SharedTextPictures::clear() {
    Cache& c = cache();
    while (!c.entries.empty())
        drop(c, c.entries.begin());
}

size_t SharedTextPictures::keptBytes() { return cache().bytes; }

} // namespace eng
