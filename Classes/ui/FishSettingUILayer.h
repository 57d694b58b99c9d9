#pragma once
// The in-game settings: continue, back to the title, buy coins and the music switch, in a column
// on the right quarter of the screen.
#include "ui/CommonLayer.h"

class ZqGameButton;

class FishSettingUILayer : public CommonLayer {
public:
    static FishSettingUILayer* create();
    bool init() override;

    void ContinueCallBack();
    void HomeCallBack();
    void RechargeCallback();
    void AudioCallback();

    ZqGameButton* getMusicOnButton() const { return m_musicOn; }
    ZqGameButton* getMusicOffButton() const { return m_musicOff; }

    FishSettingUILayer() = default;

private:
    ZqGameButton* m_musicOn = nullptr;
    ZqGameButton* m_musicOff = nullptr;
};
