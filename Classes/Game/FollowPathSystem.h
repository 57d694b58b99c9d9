#pragma once
// Steers fish along their timed routes: straight towards the next point so they arrive on time,
// a smooth curve through corners between long segments, and a sharp turn between short ones.
#include "Game/Components.h"
#include "Game/FishTime.h"

#include "artemis/ComponentMapper.h"
#include "artemis/InlineProcessingSystem.h"

class FollowPathSystem final : public artemis::InlineProcessingSystem<FollowPathSystem> {
public:
    FollowPathSystem();
    ~FollowPathSystem() override;
    void initialize() override;
    void processEntities(artemis::ImmutableBag<artemis::Entity*>& entities) override;
    void processEntity(artemis::Entity& e) override;
    void run_bezierat_path(artemis::Entity& e);
    void run_point_path(artemis::Entity& e);

    static float getTwoPointLength(float x1, float y1, float x2, float y2);

    void setFreezeDuration(float seconds) { m_freezeDuration = seconds; }
    void restartFreezeTimer() { m_freezeTimer.reset(); }
    /// Asks for the one-off shift of every due time by the freeze duration (done in the next pass).
    void setFreeze(bool pending) { m_timeShiftPending = pending; }

private:
    artemis::ComponentMapper<VelocityComponent> m_velocityMapper;
    artemis::ComponentMapper<PositionComponent> m_positionMapper;
    artemis::ComponentMapper<FishPathComponent> m_pathMapper;
    float m_freezeDuration = 0.f;
    FishTime::Timer m_freezeTimer;
    bool m_timeShiftPending = false;
};
