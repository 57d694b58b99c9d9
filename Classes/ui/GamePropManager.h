#pragma once
// The invisible gift-prop layer of the game screen: a minute in it offers the first of four paid
// props; each confirmed purchase moves to the next and brings the next offer two minutes later.
// It also hands out the day's free screen bomb.
#include <cstdint>

#include "engine/scene/Layer.h"
#include "ui/FishPayLayer.h"
#include "ui/PropLayerDelegate.h"

class GamePropManager : public eng::Layer, public FishPayLayerDelegate, public PropLayerDelegate {
public:
    static GamePropManager* create();
    bool init() override;

    void propGive(float);
    void confirmPayBtnClick(FishPayLayer* dialog) override;
    /// Opens the day's free bomb, or holds it until no layer is open and no finger is down.
    void giveOneScreenGun();
    void confirmBtnClick(GamePropGive* dialog) override;

    int64_t getOfferIndex() const { return m_offerIndex; }

    GamePropManager() = default;

private:
    int64_t m_offerIndex = 0;
    /// Names the day's free bomb among the waiting offers (the gift offer goes by &m_offerIndex).
    char m_freeBombKey = 0;
};
