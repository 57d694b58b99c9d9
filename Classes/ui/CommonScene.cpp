/*
 * Keeps a deque of open modal layers in step with the scene graph and routes the released back key
 * to it. Opening a layer takes two calls, pushLayerToStack and addChild; an entry leaves through
 * popLayerFromStack or when its layer calls popCommonLayerFromStack. The deque holds plain
 * pointers without retaining them, so a layer must leave it before it is freed.
 */
#include "ui/CommonScene.h"

#include "engine/runtime/EventDispatcher.h"
#include "ui/CommonLayer.h"

#include <algorithm>

bool CommonScene::init() {
    if (!eng::Scene::init())
        return false;
    m_keyboardListener = eng::EventListenerKeyboard::create();
    // Retained so the pointer is still valid when the destructor unregisters it; the release there
    // balances this.
    m_keyboardListener->retain();
    m_keyboardListener->onKeyPressed = [](eng::KeyCode, eng::Event*) {};
    m_keyboardListener->onKeyReleased = [this](eng::KeyCode code, eng::Event* event) {
        onKeyReleased(code, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_keyboardListener, this);
    return true;
}

CommonScene::~CommonScene() {
    // Children die here, while this is still a whole CommonScene, so a layer's last call to
    // popCommonLayerFromStack reaches a live stack instead of a half-destroyed object.
    removeAllChildrenWithCleanup(true);
    for (auto& entry : m_layerStack)
        if (auto* layer = dynamic_cast<CommonLayer*>(entry.first); layer && layer->delegate == this)
            layer->delegate = nullptr; // still held elsewhere: must not call back into a dead scene
    m_layerStack.clear();
    if (m_keyboardListener) {
        getEventDispatcher()->removeEventListener(m_keyboardListener);
        m_keyboardListener->release();
    }
}

void CommonScene::pushLayerToStack(int flag, eng::Node* node) {
    if (!node)
        return;
    for (const auto& entry : m_layerStack)
        if (entry.first == node)
            return;
    m_layerStack.emplace_back(node, flag);
}

bool CommonScene::popLayerFromStack(bool force) {
    if (m_layerStack.empty())
        return false;
    const auto& top = m_layerStack.back();
    if (top.second == 1 && !force)
        return false;
    // Copied out because pop_back destroys the pair that top refers to. Popping before the removal
    // means a popCommonLayerFromStack call made by the departing layer finds nothing left to
    // erase.
    eng::Node* node = top.first;
    if (node) {
        m_layerStack.pop_back();
        node->removeFromParentAndCleanup(true);
    }
    return true;
}

void CommonScene::popCommonLayerFromStack(CommonLayer* layer) {
    m_layerStack.erase(std::remove_if(m_layerStack.begin(), m_layerStack.end(),
                                      [layer](const auto& entry) { return entry.first == layer; }),
                       m_layerStack.end());
}

void CommonScene::onKeyReleased(eng::KeyCode code, eng::Event*) {
    if (code != eng::KeyCode::Back)
        return;
    // A top layer with flag 1 swallows the key: the pop refuses, and backBottonClick is not
    // reached either.
    if (!m_layerStack.empty())
        popLayerFromStack(false);
    else
        backBottonClick();
}
