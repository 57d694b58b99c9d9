#pragma once
// Turns the play layer's shot requests into bullets. Holds no entities and is never processed.
#include "Game/InputSystemDelegate.h"

#include "artemis/EntityProcessingSystem.h"

class InputSystem : public artemis::EntityProcessingSystem, public InputSystemDelegate {
public:
    explicit InputSystem(int playerNumber);
    ~InputSystem() override;
    void processEntities(artemis::ImmutableBag<artemis::Entity*>&) override {}
    void processEntity(artemis::Entity&) override {}
    void onTouchBegan(eng::Vec2 touch, int batteryId, eng::Vec2 cannon, long long owner) override;

    int getPlayerNumber() const { return m_playerNumber; }

private:
    int m_playerNumber;
};
