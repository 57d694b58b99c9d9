/*
 * Composes the picture from a background centred in the window, with the cloud, globe and logo as
 * its children, so that they follow whatever is done to the returned sprite.
 */
#include "ui/TitleArt.h"

#include <cstdio>

#include "engine/nodes/Sprite.h"
#include "engine/runtime/ActionComposite.h"
#include "engine/runtime/ActionInterval.h"
#include "engine/runtime/Director.h"

namespace titleart {
eng::Sprite* addBackground(eng::Node* parent, int number) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    char file[32];
    std::snprintf(file, sizeof file, "ditu00%d.jpg", number);
    eng::Sprite* bg = eng::Sprite::create(file);
    if (!bg)
        bg = eng::Sprite::create();
    bg->setPosition(win.width / 2, win.height / 2);
    parent->addChild(bg);
    const eng::Size bs = bg->getContentSize();
    // The three pictures share one point in the background's own coordinates: a 1280 x 720 image
    // puts them at (640, 480).
    const eng::Vec2 logoAt(bs.width / 2, 2 * bs.height / 3);
    if (eng::Sprite* cloud = eng::Sprite::create("diQiuYun.png")) {
        cloud->setPosition(logoAt);
        bg->addChild(cloud);
        // One full turn every eight seconds, without end.
        cloud->runAction(eng::RepeatForever::create(eng::RotateBy::create(8.f, 360.f)));
    }
    // The logo comes last so that it lies over the globe. A missing picture is skipped.
    for (const char* name : {"diQiu.png", "logo_2.png"}) {
        if (eng::Sprite* s = eng::Sprite::create(name)) {
            s->setPosition(logoAt);
            bg->addChild(s);
        }
    }
    return bg;
}
} // namespace titleart
