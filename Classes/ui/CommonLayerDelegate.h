#pragma once
// Told by a modal layer when it goes away, so the owner's layer stack never keeps a dead entry.
class CommonLayer;

class CommonLayerDelegate {
public:
    virtual ~CommonLayerDelegate() = default;
    virtual void popCommonLayerFromStack(CommonLayer* layer) = 0;
};
