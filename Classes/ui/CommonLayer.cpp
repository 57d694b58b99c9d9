/*
 * Registers a listener that claims every touch offered to it, and undoes that on destruction, when
 * the layer also leaves its delegate's stack if one was set.
 */
#include "ui/CommonLayer.h"

#include "engine/runtime/EventDispatcher.h"

CommonLayer* CommonLayer::create() { return eng::createAutoreleased<CommonLayer>(); }

bool CommonLayer::init() {
    if (!eng::Layer::init())
        return false;
    m_touchListener = eng::EventListenerTouchOneByOne::create();
    // The layer's own reference keeps the listener valid until the destructor has removed and
    // released it.
    m_touchListener->retain();
    m_touchListener->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    m_touchListener->setSwallowTouches(true);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_touchListener, this);
    return true;
}

CommonLayer::~CommonLayer() {
    if (delegate)
        delegate->popCommonLayerFromStack(this);
    if (m_touchListener) {
        getEventDispatcher()->removeEventListener(m_touchListener);
        m_touchListener->release();
    }
}

void CommonLayer::close() { removeFromParentAndCleanup(true); }

void CommonLayer::setLayerTouchEnable(bool) {}
