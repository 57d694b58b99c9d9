#pragma once
// Told when the free gift dialog's one button is pressed.
class GamePropGive;

class PropLayerDelegate {
public:
    virtual ~PropLayerDelegate() = default;
    virtual void confirmBtnClick(GamePropGive* dialog) = 0;
};
