#pragma once
// Integrates velocities. While a freeze runs, fish stand still; bullets, nets and effects fly on.
#include "Game/Components.h"
#include "Game/FishTime.h"

#include "artemis/ComponentMapper.h"
#include "artemis/InlineProcessingSystem.h"

class MovementSystem final : public artemis::InlineProcessingSystem<MovementSystem> {
public:
    MovementSystem();
    ~MovementSystem() override;
    void initialize() override;
    void processEntity(artemis::Entity& e) override;

    /// Starts a freeze of `seconds` from now.
    void setFreezeDuration(float seconds) { m_freezeDuration = seconds; }
    void restartFreezeTimer() { m_freezeTimer.reset(); }

private:
    artemis::ComponentMapper<VelocityComponent> m_velocityMapper;
    artemis::ComponentMapper<PositionComponent> m_positionMapper;
    float m_freezeDuration = 0.f;
    FishTime::Timer m_freezeTimer;
};
