/*
 * Builds the panels, pictures and coin text of the reward layers from a file name, a frame name or
 * an amount.
 */
#include "ui/RewardArt.h"

#include <cstdio>

#include "data/LocalText.h"
#include "engine/nodes/NinePatchSprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace rewardart {

eng::Node* centrePanel(const std::string& file, const eng::Size& size) {
    eng::NinePatchSprite* panel = eng::NinePatchSprite::create(file);
    const eng::Size pic = panel->getOriginalSize();
    // A 101 x 61 picture gets its stretchable pixel at (50, 30). A picture without a size has no
    // centre, so its insets stay untouched.
    if (pic.width >= 1 && pic.height >= 1)
        panel->setCapInsets(eng::Rect(pic.width / 2 - 0.5f, pic.height / 2 - 0.5f, 1, 1));
    panel->setPreferredSize(size);
    panel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    return panel;
}

eng::Sprite* frameOrFile(const std::string& name) {
    // Sheets are asked first, so a frame wins over a file of the same name.
    if (eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->findSpriteFrame(name))
        return eng::Sprite::createWithSpriteFrame(frame);
    return eng::Sprite::create(name);
}

std::string coinMessage(long long amount) {
    char buf[256];
    // The coin word brings its own leading space, as everywhere else it follows a figure.
    std::snprintf(buf, sizeof buf, "%s %lld%s", localText("congratu").c_str(), amount,
                  localText("coin").c_str());
    return buf;
}

} // namespace rewardart
