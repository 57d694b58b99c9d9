#include "engine/runtime/Action.h"

#include <algorithm>

namespace eng {

void Action::startWithTarget(Node* target) { m_target = target; }

void Action::stop() { m_target = nullptr; }

void Action::step(float) {}

void Action::update(float) {}

bool ActionInterval::init(float duration) {
    // A zero duration would divide by zero; such an action completes on its first step.
    m_duration = duration > 0.f ? duration : 0.f;
    m_elapsed = 0.f;
    m_firstTick = true;
    return true;
}

bool ActionInterval::isDone() const { return !m_firstTick && m_elapsed >= m_duration; }

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0.f;
    m_firstTick = true;
}

void ActionInterval::step(float dt) {
    if (m_firstTick) {
        // The first step shows the start: the frame's dt was spent before the action existed.
        m_firstTick = false;
        m_elapsed = 0.f;
    } else {
        m_elapsed += dt;
    }
    const float progress = m_duration > 0.f ? std::min(1.f, std::max(0.f, m_elapsed / m_duration)) : 1.f;
    update(progress);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float) {
    m_done = true;
    update(1.f);
}

} // namespace eng
