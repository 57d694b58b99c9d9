#pragma once
// The player's station: cannon platform with arrows, coin counter, low-coins countdown and energy
// gauge, the player panel, and the super weapon that rises when the energy is full.
#include <cstdint>
#include <vector>

#include "Game/CannonRules.h"
#include "engine/scene/Layer.h"
#include "ui/FishPayLayerDelegate.h"

namespace eng {
class Sprite;
class Label;
class EventListener;
} // namespace eng
class ZqGameButton;

class ConnonLayer : public eng::Layer, public FishPayLayerDelegate {
public:
    enum ConnonStatus { ConnonNormal = 0 };

    static ConnonLayer* create();
    ~ConnonLayer() override;
    bool init() override;

    void setConnonPosition(int position);
    void setValidBattery(std::vector<int> list);
    void setConnonImg();
    int getConnonId() const { return m_choice.id(); }
    int getConnonRate() const { return m_choice.id(); }
    int getBatteryIndex() const { return m_choice.index(); }
    const std::vector<int>& getBatteries() const { return m_choice.ids(); }
    eng::Vec2 getConnonPosition() const;

    void setConnonDirectionByShootPoint(float x, float y);
    void setSuperLightConnonDirectionByShootPoint(float x, float y);
    void setConnonAnimation(float t);

    void updateConnon();
    void updateBatteryInfo();
    void setLevel(int);
    void updateEnergy();
    void setSuperfullVisible(bool v);
    void updatePlayerWeath(float);
    void reSetTimeEnd();

    void BulletToSuperShow();
    void SuperToBulletShow();
    void SuperLightShut(eng::Vec2 target);
    void SuperShut(float);
    void EnergyChange(float);
    void SuperBulletEnd();
    // This and the next three take a node because they run as CallFunc callbacks inside action
    // sequences; their bodies ignore it.
    void SuperLightSpriteShow(eng::Node*);
    void SuperLightAnimation(eng::Node*);
    void SuperLightState(eng::Node*);
    void SuperLightEndState(eng::Node*);

    void connonSubReact();
    void connonPlusReact();
    void fullSuperCallBack();
    void confirmPayBtnClick(FishPayLayer* payLayer) override;

    bool isSuperMode() const { return m_superMode; }
    bool isInSuper() const { return m_inSuper; }
    const eng::Node* getChargePrompt() const;
    const eng::Node* getInfoPanel() const;
    eng::Node* getPrevButton() const { return m_prevButton; }

private:
    ConnonLayer() = default;
    // create() builds it through createAutoreleased, which needs the constructor.
    template <class T, class... Args> friend T* eng::createAutoreleased(Args&&...);
    eng::Node* makeButton(const char* frame, void (ConnonLayer::*handler)());
    /// The player panel at the top left and the cannon platform at the bottom centre.
    void buildFrame();
    void swallowPlatformTouches();
    void buildPlayerInfo();
    /// Coins, the countdown, the energy gauge with its charge prompt and button.
    void buildCoinsAndEnergy();
    void buildPlusMinus();
    void buildCannon();
    void buildSuperCannon();

    bool m_superMode = false;
    eng::Sprite* m_superLight = nullptr;
    int m_connonPosition = 0;
    eng::Node* m_root = nullptr;
    eng::Sprite* m_infoPanel = nullptr;
    eng::Sprite* m_platform = nullptr;
    eng::Label* m_coinsLabel = nullptr;
    eng::Label* m_nickLabel = nullptr;
    eng::Label* m_levelLabel = nullptr;
    eng::Label* m_countdownLabel = nullptr;
    eng::Node* m_prevButton = nullptr;
    eng::Node* m_nextButton = nullptr;
    eng::Sprite* m_cannon = nullptr;
    /// The shot's zoom, made once and run again (retained; more than one when shots overlap).
    struct Zoom {
        float duration;
        eng::Action* action;
    };
    std::vector<Zoom> m_zooms;
    eng::Sprite* m_superCannon = nullptr;
    eng::Sprite* m_rateBack = nullptr;
    eng::Label* m_idLabel = nullptr;
    eng::Label* m_costLabel = nullptr;
    cannon::BatteryChoice m_choice;
    eng::Sprite* m_expBar = nullptr;
    eng::Sprite* m_energyBar = nullptr;
    eng::Label* m_chargeLabel = nullptr;
    ConnonStatus m_connonStatus = ConnonNormal;
    // Blocks a second BulletToSuperShow while one is running; SuperToBulletShow clears it at the
    // start of the way back.
    bool m_inSuper = false;
    // Target of the latest SuperLightShut, kept because SuperShut is a timer callback and receives
    // only the elapsed time.
    eng::Vec2 m_superTarget;
    eng::Node* m_chargeButton = nullptr;
    cannon::CoinTrickle m_trickle;
    eng::EventListener* m_touchListener = nullptr;
};
