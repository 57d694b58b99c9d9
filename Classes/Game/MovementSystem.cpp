#include "Game/MovementSystem.h"

#include "player/CommonGlobal.h"

#include "artemis/GroupManager.h"
#include "artemis/World.h"

#include "engine/base/Log.h"

#include <string>

namespace {
// Fish are grouped by their four-digit kind; bullets, nets and effects carry other group names.
// Held here so a freeze does not build the pattern string for every entity on every frame.
const std::string kFishGroupPattern = "^[1-9][0-9][0-9][0-9]$";
} // namespace

MovementSystem::MovementSystem() {
    addComponentType<VelocityComponent>();
    addComponentType<PositionComponent>();
}

MovementSystem::~MovementSystem() { eng::logDebug("round", "~MovementSystem"); }

void MovementSystem::initialize() {
    m_velocityMapper.init(*m_world);
    m_positionMapper.init(*m_world);
}

void MovementSystem::processEntity(artemis::Entity& e) {
    const bool frozen = m_freezeTimer.diff() - m_freezeDuration < 0.f;
    if (frozen && CommonGlobal::getInstance()->regexPattern(m_world->getGroupManager()->getGroupOf(e),
                                                            kFishGroupPattern))
        return;
    VelocityComponent* v = m_velocityMapper.get(e);
    PositionComponent* p = m_positionMapper.get(e);
    const float dt = m_world->getDelta();
    p->x += v->vx * dt;
    p->y += v->vy * dt;
    if (p->x < -1000.f || p->x > 2000.f || p->y < -1000.f || p->y > 2000.f)
        e.remove();
}
