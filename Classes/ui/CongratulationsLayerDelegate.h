#pragma once
// Told when the player confirms a congratulation popup (not when the back key closes it).
class CongratulationsLayer;

class CongratulationsLayerDelegate {
public:
    virtual ~CongratulationsLayerDelegate() = default;
    virtual void confirmBtnClick(CongratulationsLayer* layer) = 0;
};
