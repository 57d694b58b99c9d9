/*
 * Sets up a node as large as the window whose position places its bottom-left corner while scaling
 * and rotation turn about its middle.
 */
#include "engine/scene/Layer.h"

#include "engine/runtime/Director.h"

namespace eng {

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
    if (!Node::init())
        return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace eng
