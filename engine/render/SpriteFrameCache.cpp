/*
 * Fills a name-to-frame table from sprite-sheet property lists and answers lookups from it.
 * Loading a file finds the texture, walks the "frames" dictionary, parses each entry and stores
 * the resulting frame under its key. The table owns one reference per stored frame, which
 * replacing, removing or destroying gives back. Two sets go with it: the sheets already loaded,
 * which make a repeated load return at once, and the missing names already logged.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/io/PlistReader.h"
#include "engine/render/TextureCache.h"

namespace eng {

namespace {
SpriteFrameCache* s_frameCache = nullptr;

// Looks a key up without inserting it, as the map is const. The pointer refers into the map and is
// good only while that map lives and stays unchanged.
const Value* find(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// Keeps the slash so a file name can be appended directly: "ui/icons.plist" gives "ui/", and
// "icons.plist" gives an empty string.
std::string plistFolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!s_frameCache)
        s_frameCache = new SpriteFrameCache();
    return s_frameCache;
}

// Deleting releases the stored frames through the destructor. Resetting the pointer lets a later
// getInstance build a fresh, empty cache.
void SpriteFrameCache::destroyInstance() {
    delete s_frameCache;
    s_frameCache = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

// Accepts two sets of key names, trying the second when the first is absent. Only the rectangle is
// required. On failure the outputs are left as they were.
bool SpriteFrameCache::parseFrameEntry(const ValueMap& entry, Rect& rect, bool& rotated, Vec2& offset,
                                       Size& sourceSize) {
    const Value* frame = find(entry, "frame");
    if (!frame)
        frame = find(entry, "textureRect");
    float x, y, w, h;
    // The numbers are read only after parseRect succeeds. Negative sizes are refused, but zero is
    // accepted.
    if (!frame || !PlistReader::parseRect(frame->asString(), x, y, w, h) || w < 0.f || h < 0.f)
        return false;
    rect = Rect(x, y, w, h);
    const Value* rot = find(entry, "rotated");
    if (!rot)
        rot = find(entry, "textureRotated");
    rotated = rot && rot->asBool();
    offset = Vec2::ZERO;
    const Value* off = find(entry, "offset");
    if (!off)
        off = find(entry, "spriteOffset");
    float ox, oy;
    if (off && PlistReader::parsePoint(off->asString(), ox, oy))
        offset = Vec2(ox, oy);
    // Without a readable, positive source size the frame counts as untrimmed, so its content size
    // equals the rectangle's.
    sourceSize = rect.size;
    const Value* src = find(entry, "sourceSize");
    if (!src)
        src = find(entry, "spriteSourceSize");
    float sw, sh;
    if (src && PlistReader::parsePoint(src->asString(), sw, sh) && sw > 0.f && sh > 0.f)
        sourceSize = Size(sw, sh);
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    if (isSpriteFramesWithFileLoaded(plist))
        return true;
    ValueMap root = PlistReader::readFile(plist);
    if (root.empty())
        return false; // the reader has logged it
    std::string textureName;
    const Value* meta = find(root, "metadata");
    if (meta) {
        const Value* tex = find(meta->asValueMap(), "textureFileName");
        if (tex && !tex->asString().empty())
            textureName = plistFolderOf(plist) + tex->asString();
    }
    // No name in the metadata: "ui/icons.plist" falls back to "ui/icons.png", which already
    // includes the folder.
    if (textureName.empty()) {
        size_t dot = plist.find_last_of('.');
        textureName = (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(textureName);
    if (!texture) {
        logWarning("render", "SpriteFrameCache: sheet \"%s\" has no texture \"%s\"", plist.c_str(),
                   textureName.c_str());
        return false;
    }
    if (!addSpriteFramesWithDictionary(root, texture, plist))
        return false;
    // Recorded only after success, so a failed sheet is tried again on the next call.
    m_loadedSheets.insert(plist);
    return true;
}

// The loaded check goes by the plist name alone, so a sheet already loaded returns true without
// looking at textureFile.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    if (isSpriteFramesWithFileLoaded(plist))
        return true;
    Texture2D* texture = TextureCache::getInstance()->addImage(textureFile);
    if (!texture) {
        logWarning("render", "SpriteFrameCache: sheet \"%s\" has no texture \"%s\"", plist.c_str(),
                   textureFile.c_str());
        return false;
    }
    ValueMap root = PlistReader::readFile(plist);
    if (root.empty())
        return false;
    if (!addSpriteFramesWithDictionary(root, texture, plist))
        return false;
    m_loadedSheets.insert(plist);
    return true;
}

// Does not mark the sheet as loaded; the file overloads do that, so a direct call parses the
// dictionary each time.
bool SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& root, Texture2D* texture,
                                                     const std::string& nameForLog) {
    const Value* frames = find(root, "frames");
    if (!frames || frames->getType() != Value::Type::Map) {
        logWarning("render", "SpriteFrameCache: sheet \"%s\" has no \"frames\" dictionary",
                   nameForLog.c_str());
        return false;
    }
    int bad = 0;
    for (const auto& kv : frames->asValueMap()) {
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size source;
        if (!parseFrameEntry(kv.second.asValueMap(), rect, rotated, offset, source)) {
            // Logs the first bad frame only, then carries on. One unreadable entry costs that
            // frame, and the sheet still counts as loaded.
            if (bad++ == 0)
                logWarning("render", "SpriteFrameCache: sheet \"%s\": frame \"%s\" has no readable rectangle",
                           nameForLog.c_str(), kv.first.c_str());
            continue;
        }
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, rect, rotated, offset, source);
        if (frame)
            addSpriteFrame(frame, kv.first);
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame)
        return;
    // Retain before releasing the old entry: when the same frame is added again under its name,
    // the reverse order could destroy it in between.
    frame->retain();
    auto it = m_frames.find(name);
    if (it != m_frames.end())
        it->second->release();
    m_frames[name] = frame;
    // Forgetting the earlier report means that if this frame is dropped later, a new lookup logs
    // it again.
    m_reportedMissing.erase(name);
}

// The returned frame still belongs to the cache, and no reference is added for the caller.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    auto it = m_frames.find(name);
    if (it != m_frames.end())
        return it->second;
    if (m_reportedMissing.insert(name).second)
        logWarning("render", "SpriteFrameCache: sprite frame \"%s\" not found", name.c_str());
    return nullptr;
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    bool removed = false;
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        // A count of 1 is the cache's own reference, so nobody else holds the frame.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = m_frames.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    // A sheet that lost frames must load again when asked.
    if (removed)
        m_loadedSheets.clear();
}

void SpriteFrameCache::removeSpriteFrames() {
    for (auto& kv : m_frames)
        kv.second->release();
    m_frames.clear();
    m_loadedSheets.clear();
    m_reportedMissing.clear();
}

} // namespace eng
