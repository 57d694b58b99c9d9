/*
 * Drives an inner action with reshaped progress: update() puts its progress through ease() and
 * hands the result straight to the inner update(), without using the inner step(). Start and stop
 * are passed on too, so an inner Blink still restores visibility. Reversing swaps the two curves
 * and reverses the inner action, which plays the motion backwards.
 */
#include "engine/runtime/ActionEase.h"

namespace eng {

ActionEase::~ActionEase() {
    if (m_inner)
        m_inner->release();
}

bool ActionEase::init(ActionInterval* inner) {
    if (!inner)
        return false;
    inner->retain();
    m_inner = inner;
    return ActionInterval::init(inner->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float progress) { m_inner->update(ease(progress)); }

// Back easing overshoots by this amount (the usual 10 %).
constexpr float kBackOvershoot = 1.70158f;

EaseBackOut* EaseBackOut::create(ActionInterval* inner) { return createAutoreleased<EaseBackOut>(inner); }
EaseBackOut* EaseBackOut::clone() const { return create(m_inner->clone()); }
ActionEase* EaseBackOut::reverse() const { return EaseBackIn::create(m_inner->reverse()); }
// Halfway, t becomes -0.5 and the result is 0.25 * 0.35079 + 1, about 1.088; progress 0 and 1
// still map to 0 and 1.
float EaseBackOut::ease(float t) const {
    t -= 1.f;
    return t * t * ((kBackOvershoot + 1.f) * t + kBackOvershoot) + 1.f;
}

EaseBackIn* EaseBackIn::create(ActionInterval* inner) { return createAutoreleased<EaseBackIn>(inner); }
EaseBackIn* EaseBackIn::clone() const { return create(m_inner->clone()); }
ActionEase* EaseBackIn::reverse() const { return EaseBackOut::create(m_inner->reverse()); }
// Mirror image of EaseBackOut: 0.5 gives about -0.088, so the motion first backs away from its
// goal.
float EaseBackIn::ease(float t) const { return t * t * ((kBackOvershoot + 1.f) * t - kBackOvershoot); }

} // namespace eng
