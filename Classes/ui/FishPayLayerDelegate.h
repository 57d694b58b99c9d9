#pragma once
// Told when the player confirms a purchase dialog, just before the dialog removes itself.
class FishPayLayer;

class FishPayLayerDelegate {
public:
    virtual ~FishPayLayerDelegate() = default;
    virtual void confirmPayBtnClick(FishPayLayer* dialog) = 0;
};
