#pragma once
// The play layer: draws the sea and every entity sprite, takes the touches, fires the cannon on a
// 60 Hz tick while the finger is held, pays the rewards of caught fish and saves every minute.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Game/FishTime.h"
#include "Game/KeptActions.h"
#include "engine/scene/Layer.h"
#include "ui/EnterTableProt.h"
#include "ui/FishPayLayerDelegate.h"

namespace eng {
class Animation;
}

namespace artemis {
class World;
}
namespace eng {
class Sprite;
class EventListener;
class Touch;
class Event;
} // namespace eng
class ConnonLayer;
class InputSystemDelegate;

class FishGameLayer : public eng::Layer, public FishPayLayerDelegate {
public:
    static FishGameLayer* create(artemis::World* world, EnterTableProt prot);
    ~FishGameLayer() override;
    bool init() override;

    void setInputDelegate(InputSystemDelegate* d) { m_inputDelegate = d; }
    ConnonLayer* getConnonLayer() const { return m_connonLayer; }

    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);
    void onTouchCancelled(eng::Touch* touch, eng::Event* event);

    void checkTouchStatus(float);
    void startPassiomModel();
    void LackMoneyGoScreenBoom();
    void confirmPayBtnClick(FishPayLayer* payLayer) override;
    void shutSuperBullet(const eng::Vec2& target);
    void addlightningbolt(const eng::Vec2& from, const eng::Vec2& to);
    void createGettingGold(int, float x, float y, long long amount, int rate, int kind, bool bomb);
    void EffectState(eng::Node*, void* node);
    void setBackGroundImage(const char* file);
    void createCutScene(float);
    void showLoginGift(float);
    void updateUserInfo(float);
    std::vector<int32_t> getValidBattery() const { return m_enterTable.batteries; }
    void initBottombar();

    void setPassionMode(bool on) { m_passionMode = on; }
    bool isPassionMode() const { return m_passionMode; }

private:
    /// The spin of a coin picture, made at its first catch and shared by every coin after it.
    eng::Animation* coinSpin(const std::string& picture);
    std::map<std::string, eng::Animation*> m_coinSpins;       // retained; null: no frames
    KeptActions<std::string> m_coinSpinRuns;                  // per coin picture
    KeptActions<std::pair<uint32_t, uint32_t>> m_coinFlights; // per landing point (as bits)
    FishGameLayer();
    // create() builds it through createAutoreleased, with the init overload below.
    template <class T, class... Args> friend T* eng::createAutoreleased(Args&&...);
    bool init(artemis::World* world, EnterTableProt prot);
    /// The shot's coins, bullet, sound and recoil; `muzzle` is where the bullet starts.
    void fireShot(const eng::Vec2& muzzle);
    /// Where the finger is: the cannon (and the armed super cannon) turns to it.
    void aimAt(eng::Touch* touch);
    bool modalOpen() const;
    /// True when the press in progress has been ended by a modal layer over the sea (ending it now
    /// if one has just opened): a new press is needed to fire again.
    bool heldPressEndsForModal();
    int bulletsInFlight() const;

    ConnonLayer* m_connonLayer = nullptr;
    InputSystemDelegate* m_inputDelegate = nullptr;
    bool m_passionMode = false;
    eng::Sprite* m_background = nullptr;
    bool m_touching = false;
    bool m_pressEnded = false; // the current press was ended by a dialog; it waits for the lift
    eng::Vec2 m_touchPoint;
    eng::Node* m_grid = nullptr;
    artemis::World* m_world = nullptr;
    EnterTableProt m_enterTable;
    FishTime::Timer m_lastShot;
    int m_backgroundIndex = 0;
    eng::EventListener* m_touchListener = nullptr;
};
