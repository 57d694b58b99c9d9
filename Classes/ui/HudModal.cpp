/*
 * Opens modal layers on the running scene and decides when a timed offer may open. Showing a layer
 * puts it both on the scene's layer stack and among its children, and the size of that stack is in
 * turn what holds offers back. Waiting offers share one list that outlives any scene, so it has to
 * be emptied for a new game screen.
 */
#include "ui/HudModal.h"

#include <algorithm>
#include <vector>

#include "data/LocalText.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "ui/CommonLayer.h"
#include "ui/CommonScene.h"

namespace hudui {

std::string lines(std::initializer_list<const char*> keys) {
    std::string out;
    for (const char* key : keys) {
        // Tests the text so far, not the key's position: an empty first text leaves no blank line
        // at the top.
        if (!out.empty())
            out += '\n';
        out += localText(key);
    }
    return out;
}

eng::ColorLayer* addDimmer(eng::Node* parent, uint8_t alpha) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::ColorLayer* dimmer = eng::ColorLayer::create(eng::Color4B(0, 0, 0, alpha), win.width, win.height);
    dimmer->setCascadeOpacityEnabled(false);
    dimmer->setCascadeColorEnabled(false);
    parent->addChild(dimmer);
    return dimmer;
}

CommonScene* runningScene() {
    return dynamic_cast<CommonScene*>(eng::Director::getInstance()->getRunningScene());
}

bool showModalOn(CommonScene* scene, CommonLayer* layer, int zOrder, int tag) {
    if (!layer || !scene)
        return false;
    layer->delegate = scene;
    if (tag != layerorder::kNoTag)
        layer->setTag(tag);
    scene->pushLayerToStack(0, layer);
    scene->addChild(layer, zOrder);
    return true;
}

bool showModal(CommonLayer* layer, int tag) {
    return showModalOn(runningScene(), layer, layerorder::kDialogZ, tag);
}

bool giftDialogOpen() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene)
        return false;
    for (int tag = layerorder::kFirstGiftTag; tag <= layerorder::kLastGiftTag; ++tag)
        if (scene->getChildByTag(tag))
            return true;
    return false;
}

bool offerMustWait() {
    eng::Director* director = eng::Director::getInstance();
    if (director->getEventDispatcher()->getTouchCount() > 0)
        return true;
    CommonScene* scene = runningScene();
    return scene && scene->getLayerStackSize() > 0;
}

namespace {
// Waiting offers by the order they first fell due. A handful at most: a plain vector.
std::vector<const void*>& waiting() {
    static std::vector<const void*> queue;
    return queue;
}
} // namespace

// An offer refused here keeps its place. If A asks before B while a finger is down, B still gets
// false after the finger lifts, until A has opened or been forgotten.
bool offerMayOpen(const void* offer) {
    std::vector<const void*>& queue = waiting();
    auto it = std::find(queue.begin(), queue.end(), offer);
    if (it == queue.end())
        it = queue.insert(queue.end(), offer);
    if (it != queue.begin() || offerMustWait())
        return false;
    // Leaving the queue together with the yes lets the next offer reach the front; the same offer
    // asking again joins at the back.
    queue.erase(it);
    return true;
}

// An offer dropped while at the front would otherwise hold back every later one.
void forgetOffer(const void* offer) {
    std::vector<const void*>& queue = waiting();
    queue.erase(std::remove(queue.begin(), queue.end(), offer), queue.end());
}

void forgetAllOffers() { waiting().clear(); }

} // namespace hudui
