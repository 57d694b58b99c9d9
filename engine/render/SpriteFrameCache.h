#pragma once
// Sprite frames by name, filled from sprite-sheet property lists. A frame name asked for but never
// loaded gives null and one log line naming it.
#include "engine/base/Value.h"
#include "engine/render/SpriteFrame.h"

#include <map>
#include <set>
#include <string>

namespace eng {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();
    ~SpriteFrameCache();

    /// Loads every frame of the sheet; its texture is "textureFileName" of the metadata, relative to the
    /// sheet's folder (or the sheet's name with ".png"). False (logged) when the sheet or texture is missing.
    bool addSpriteFramesWithFile(const std::string& plist);
    /// Same, with the texture named explicitly (resolved through the search paths as given).
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithDictionary(const ValueMap& root, Texture2D* texture,
                                       const std::string& nameForLog);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const {
        return m_loadedSheets.count(plist) > 0;
    }

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// Null (logged once per name) when absent.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    /// Null and quiet when absent.
    SpriteFrame* findSpriteFrame(const std::string& name) const;

    /// Drops frames nobody else holds (their sheets may be loaded again later).
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    size_t size() const { return m_frames.size(); }

    /// One frame entry of a sheet: "frame" "{{x,y},{w,h}}", "offset" "{x,y}", "rotated", "sourceSize"
    /// "{w,h}". False when the rectangle cannot be read.
    static bool parseFrameEntry(const ValueMap& entry, Rect& rect, bool& rotated, Vec2& offset,
                                Size& sourceSize);

private:
    SpriteFrameCache() = default;
    std::map<std::string, SpriteFrame*> m_frames;
    std::set<std::string> m_loadedSheets;
    std::set<std::string> m_reportedMissing;
};

} // namespace eng
