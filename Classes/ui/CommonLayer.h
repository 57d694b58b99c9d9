#pragma once
// A modal layer: while shown it claims and swallows every touch, so nothing beneath it reacts; when
// destroyed it takes itself off its scene's layer stack.
#include "engine/runtime/EventListener.h"
#include "engine/scene/Layer.h"
#include "ui/CommonLayerDelegate.h"

class CommonLayer : public eng::Layer {
public:
    static CommonLayer* create();
    bool init() override;
    ~CommonLayer() override;

    /// Removes the layer from its parent with clean-up.
    virtual void close();
    /// Kept for the screens that call it; touch swallowing stays on regardless.
    void setLayerTouchEnable(bool enable);

protected:
    eng::EventListenerTouchOneByOne* m_touchListener = nullptr;

public:
    /// Set by whoever pushes the layer on a scene's stack (to that scene); not owned.
    CommonLayerDelegate* delegate = nullptr;
};
