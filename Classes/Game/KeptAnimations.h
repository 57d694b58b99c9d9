#pragma once
// Animations made once per sheet and kept (retained) for every later entity of it, so a shot, a
// catch or a coin builds no frame list of its own.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/nodes/Animation.h"
#include "engine/render/SpriteFrameCache.h"

/// The animation kept under `key`, made on first use from the frames `names()` lists that the
/// sprite-frame cache holds. A sheet without frames, or without a sensible delay, keeps null, so
/// it is not looked up again.
template <class Key, class Names>
eng::Animation* keptAnimation(std::map<Key, eng::Animation*>& kept, const Key& key, Names&& names,
                              float delay, unsigned int loops = 1) {
    auto it = kept.find(key);
    if (it != kept.end())
        return it->second;
    eng::Animation* made = nullptr;
    std::vector<eng::SpriteFrame*> found;
    auto* cache = eng::SpriteFrameCache::getInstance();
    for (const std::string& n : names())
        if (eng::SpriteFrame* f = cache->getSpriteFrameByName(n))
            found.push_back(f);
    if (!found.empty() && delay > 0.f && std::isfinite(delay)) {
        made = eng::Animation::createWithSpriteFrames(found, delay, loops);
        made->retain();
    }
    kept[key] = made;
    return made;
}
