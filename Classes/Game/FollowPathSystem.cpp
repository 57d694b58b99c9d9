/*
 * Steers fish along their timed routes by setting speed and heading; it never writes positions
 * itself. Each frame processEntity() compares a fish with its target point and picks a straight
 * run, a curved corner or a plain pass of the point. The curve state and target index live in the
 * fish's path component, so they carry over between frames. A freeze suspends the steering and
 * moves the due times back once. initialize() must have run first, as the rest reads components
 * through its mappers.
 */
#include "Game/FollowPathSystem.h"

#include "Game/FishMath.h"
#include "player/CommonGlobal.h"

#include "artemis/Entity.h"
#include "artemis/World.h"

#include "engine/base/Log.h"

FollowPathSystem::FollowPathSystem() {
    addComponentType<VelocityComponent>();
    addComponentType<PositionComponent>();
    addComponentType<FishPathComponent>();
}

FollowPathSystem::~FollowPathSystem() { eng::logDebug("round", "~FollowPathSystem"); }

void FollowPathSystem::initialize() {
    m_velocityMapper.init(*m_world);
    m_positionMapper.init(*m_world);
    m_pathMapper.init(*m_world);
}

float FollowPathSystem::getTwoPointLength(float x1, float y1, float x2, float y2) {
    return FishMath::twoPointLength(x1, y1, x2, y2);
}

void FollowPathSystem::processEntities(artemis::ImmutableBag<artemis::Entity*>& entities) {
    // Until the freeze has run out no fish is steered, and this system leaves velocities as they
    // are.
    if (m_freezeTimer.diff() - m_freezeDuration >= 0.f)
        InlineProcessingSystem::processEntities(entities);

    // Runs once per freeze, without waiting for it to end: 3.5 seconds add 3500 ms to every point.
    // Each entity needs a path of its own, because a shared one would be shifted once per entity.
    if (m_timeShiftPending) {
        // Pushing every due time back by the freeze makes the schedule resume where it stopped.
        const int64_t shift = static_cast<int64_t>(m_freezeDuration * 1000.f);
        for (int i = 0; i < entities.getCount(); ++i) {
            eng::logDebug("round", "frozen add Time once!");
            FishPathComponent* path = m_pathMapper.get(*entities.get(i));
            for (PathPoint& point : *path->path)
                point.time += shift;
        }
        m_timeShiftPending = false;
    }
}

void FollowPathSystem::processEntity(artemis::Entity& e) {
    FishPathComponent* fp = m_pathMapper.get(e);
    const FishPath& path = *fp->path;
    const int i = fp->targetIndex;
    const int n = static_cast<int>(path.size());
    // Steering needs a point on both sides of the target. With 4 points only targets 1 and 2
    // qualify; once the last point is the target, the fish keeps its last velocity.
    if (i + 1 >= n || i < 1)
        return;
    const PathPoint& cur = path[i];
    const PathPoint& prev = path[i - 1];
    const PathPoint& next = path[i + 1];
    PositionComponent* p = m_positionMapper.get(e);
    VelocityComponent* v = m_velocityMapper.get(e);

    const float toTarget = getTwoPointLength(cur.x, cur.y, p->x, p->y);
    const float before = getTwoPointLength(prev.x, prev.y, cur.x, cur.y);
    const float after = getTwoPointLength(cur.x, cur.y, next.x, next.y);
    // A corner is rounded only within 40 points of it and when both legs are longer than 40. With
    // legs of 200 and 30, a fish 25 away uses point mode instead.
    const bool curve = toTarget < 40.f && before > 40.f && after > 40.f;
    const bool pointMode = toTarget < 40.f && !curve;

    // Set once on entering the corner, from the speed at that moment. At 100 points per second the
    // turn lasts 0.8 s and runs at 73.6 / 0.8 = 92.
    if (curve && !fp->inCurve) {
        fp->curveTimer.reset();
        fp->curveDuration = 80.f / v->speed;
        fp->curveSpeed = static_cast<float>(73.6 / static_cast<double>(fp->curveDuration));
    }
    // The curve ends when the fish is 40 or more away from the corner again, and only then does
    // the target advance. inCurve still holds the last frame's answer here, so it must be updated
    // after both tests.
    if (fp->inCurve && !curve)
        fp->targetIndex += 1;
    fp->inCurve = curve;

    if (curve) {
        run_bezierat_path(e);
    } else if (pointMode) {
        run_point_path(e);
    } else {
        // On leaving a corner the target has just moved on: steer for the new one, not back at the
        // corner already passed.
        const PathPoint* targetPoint = fp->targetIndex == i ? &cur : path.find(fp->targetIndex);
        if (!targetPoint)
            return;
        const PathPoint& target = *targetPoint;
        const float distance =
            fp->targetIndex == i ? toTarget : getTwoPointLength(target.x, target.y, p->x, p->y);
        const float direction = FishMath::direction(p->x, p->y, target.x, target.y);
        // Recomputed every frame, so the fish corrects itself towards its due time: 150 points
        // with 2000 ms left gives 75 per second. The fixed speed also covers zero time left, which
        // couldn't be divided by.
        const long long remaining = target.time - CommonGlobal::getInstance()->getServerTime();
        float speed = 300.f; // a late fish hurries
        if (remaining > 0)
            speed =
                static_cast<float>(static_cast<double>(distance) * 1000.0 / static_cast<double>(remaining));
        v->resetVelocityComponent(speed, direction);
    }
}

// Sets only the heading, at the constant curveSpeed; processEntity() moves the target on.
void FollowPathSystem::run_bezierat_path(artemis::Entity& e) {
    FishPathComponent* fp = m_pathMapper.get(e);
    const FishPath& path = *fp->path;
    const int i = fp->targetIndex;
    if (!path.find(i - 1) || !path.find(i + 1))
        return;
    const PathPoint& cur = path[i];
    const PathPoint& prev = path[i - 1];
    const PathPoint& next = path[i + 1];

    // Progress through the turn. For prev (0,0), cur (100,0) and next (100,100), u = 0.5 gives a
    // tangent of (100,100), a heading of 45 degrees. From 1 on, the fish holds the direction of
    // the outgoing leg.
    const float u = fp->curveTimer.diff() / fp->curveDuration;
    float dx, dy;
    if (u >= 1.f) {
        dx = next.x - cur.x;
        dy = next.y - cur.y;
    } else if (u <= 0.f) {
        dx = cur.x - prev.x;
        dy = cur.y - prev.y;
    } else {
        // Tangent of the quadratic curve from prev through the control point cur to next.
        dx = 2.f * (cur.x - prev.x) + 2.f * (prev.x - 2.f * cur.x + next.x) * u;
        dy = 2.f * (cur.y - prev.y) + 2.f * (prev.y - 2.f * cur.y + next.y) * u;
    }
    m_velocityMapper.get(e)->resetVelocityComponent(fp->curveSpeed, FishMath::directionDegrees(dx, dy));
}

void FollowPathSystem::run_point_path(artemis::Entity& e) {
    FishPathComponent* fp = m_pathMapper.get(e);
    const FishPath& path = *fp->path;
    const int i = fp->targetIndex;
    // Just past a corner the target may have moved on to the last point: nothing beyond it to steer for.
    if (!path.find(i) || !path.find(i + 1))
        return;
    const PathPoint& cur = path[i];
    const PathPoint& next = path[i + 1];
    const PositionComponent* p = m_positionMapper.get(e);
    VelocityComponent* v = m_velocityMapper.get(e);

    const float band = 0.0001f;
    // A point counts as passed when the fish is strictly beyond it on each axis it moves along; an
    // axis slower than the band is ignored. Moving at vx 50 and vy 0, a fish at x 101 has passed a
    // point at x 100 whatever its y.
    bool passed = true;
    if (v->vx < -band)
        passed = passed && cur.x > p->x;
    else if (v->vx > band)
        passed = passed && p->x > cur.x;
    if (v->vy < -band)
        passed = passed && cur.y > p->y;
    else if (v->vy > band)
        passed = passed && p->y > cur.y;
    if (!passed)
        return;
    // Keeps the speed and turns towards the next point; a later straight run works out the speed
    // again from the due time.
    v->resetVelocityComponent(v->speed, FishMath::direction(p->x, p->y, next.x, next.y));
    fp->targetIndex += 1;
}
