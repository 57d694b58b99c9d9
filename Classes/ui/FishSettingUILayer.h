#pragma once
// The in-game settings: continue, back to the title, buy coins, the music and effects switches, in a column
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
    void EffectsCallback();

    ZqGameButton* getMusicOnButton() const { return m_musicOn; }
    ZqGameButton* getMusicOffButton() const { return m_musicOff; }
    ZqGameButton* getEffectsOnButton() const { return m_effectsOn; }
    ZqGameButton* getEffectsOffButton() const { return m_effectsOff; }

    FishSettingUILayer() = default;

private:
    ZqGameButton* m_musicOn = nullptr;
    ZqGameButton* m_musicOff = nullptr;
    ZqGameButton* m_effectsOn = nullptr;
    ZqGameButton* m_effectsOff = nullptr;
};
