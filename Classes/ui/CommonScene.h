#pragma once
// The base of every full-screen scene: a stack of modal layers (newest at the back) and the back
// key, which closes the top closable layer or, with none open, asks the scene what to do.
#include "engine/runtime/EventListener.h"
#include "engine/scene/Scene.h"
#include "ui/CommonLayerDelegate.h"

#include <deque>
#include <utility>

class CommonScene : public eng::Scene, public CommonLayerDelegate {
public:
    bool init() override;
    ~CommonScene() override;

    /// flag 0: the back key may close the layer; 1: only a forced pop does. Null and already
    /// stacked nodes are ignored. The caller adds the node to the scene itself.
    void pushLayerToStack(int flag, eng::Node* node);
    /// Closes the newest entry (removing its node from its parent with clean-up); false when the
    /// stack is empty or the entry has flag 1 and `force` is false.
    bool popLayerFromStack(bool force);
    /// Drops every entry of `layer`, keeping the order of the rest; the layer itself is untouched.
    void popCommonLayerFromStack(CommonLayer* layer) override;
    /// What the back key does when no layer is open.
    virtual void backBottonClick() = 0;

    size_t getLayerStackSize() const { return m_layerStack.size(); }
    eng::Node* getTopLayer() const { return m_layerStack.empty() ? nullptr : m_layerStack.back().first; }

protected:
    void onKeyReleased(eng::KeyCode code, eng::Event* event);

    eng::EventListenerKeyboard* m_keyboardListener = nullptr;
    std::deque<std::pair<eng::Node*, int>> m_layerStack;
};
