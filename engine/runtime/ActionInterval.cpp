/*
 * Animates node properties by interpolation from a recorded start. startWithTarget() must run
 * first, with a non-null node: it reads the current state and, for absolute goals, turns the goal
 * into a difference. Each update() then writes start plus difference times progress, never adding
 * to the last frame's value, so frame rate causes no drift. It also means that two actions on the
 * same property of a node overwrite each other, and the one updated last wins.
 */
#include "engine/runtime/ActionInterval.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace eng {

namespace {
// "To" actions end on an absolute value, so their reverse is undefined; say so once.
void warnNoReverse(const char* name) {
    // One flag serves all callers: once a MoveTo has warned, a RotateTo stays silent.
    static bool warned = false;
    if (!warned) {
        warned = true;
        logWarning("engine", "%s has no reverse; a copy runs instead", name);
    }
}
} // namespace

DelayTime* DelayTime::create(float duration) { return createAutoreleased<DelayTime>(duration); }

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = createAutoreleased<MoveBy>(duration);
    a->m_delta = delta;
    return a;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveBy::update(float t) {
    if (m_target)
        m_target->setPosition(m_start + m_delta * t);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = createAutoreleased<MoveTo>(duration);
    a->m_end = position;
    return a;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Known only now, since the node may have moved between create() and start; MoveBy::update()
    // then does the rest.
    m_delta = m_end - m_start;
}

MoveTo* MoveTo::reverse() const {
    warnNoReverse("MoveTo");
    return clone();
}

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    auto* a = createAutoreleased<RotateBy>(duration);
    a->m_delta = deltaDegrees;
    return a;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

void RotateBy::update(float t) {
    if (m_target)
        m_target->setRotation(m_start + m_delta * t);
}

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = createAutoreleased<RotateTo>(duration);
    a->m_end = degrees;
    return a;
}

void RotateTo::startWithTarget(Node* target) {
    RotateBy::startWithTarget(target);
    // Drops whole turns, which look the same, so a node at 730 degrees starts from 10.
    m_start = std::fmod(m_start, 360.f);
    m_delta = std::fmod(m_end - m_start, 360.f);
    // The difference lies between -360 and 360 here, so one correction brings it within half a
    // turn. From 350 to 10 it is -340, which becomes 20: the node turns on to 370 instead of going
    // back almost a full circle.
    if (m_delta > 180.f)
        m_delta -= 360.f;
    if (m_delta < -180.f)
        m_delta += 360.f;
}

RotateTo* RotateTo::reverse() const {
    warnNoReverse("RotateTo");
    return clone();
}

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = createAutoreleased<ScaleTo>(duration);
    a->m_endX = scaleX;
    a->m_endY = scaleY;
    return a;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
    m_deltaX = m_endX - m_startX;
    m_deltaY = m_endY - m_startY;
}

void ScaleTo::update(float t) {
    if (m_target)
        m_target->setScale(m_startX + m_deltaX * t, m_startY + m_deltaY * t);
}

ActionInterval* ScaleTo::reverse() const {
    warnNoReverse("ScaleTo");
    return clone();
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* a = createAutoreleased<ScaleBy>(duration);
    a->m_endX = scaleX;
    a->m_endY = scaleY;
    return a;
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
    // For ScaleBy the inherited end fields hold factors, not final scales. Starting at 2 with
    // factor 1.5 the difference is 2 * 1.5 - 2 = 1, so the inherited update() ends at 3.
    m_deltaX = m_startX * m_endX - m_startX;
    m_deltaY = m_startY * m_endY - m_startY;
}

ScaleBy* ScaleBy::reverse() const {
    // The reciprocal undoes the factor, 4 becoming 0.25; a factor of 0 has none, so the test
    // avoids dividing by it.
    return create(m_duration, m_endX != 0.f ? 1.f / m_endX : 0.f, m_endY != 0.f ? 1.f / m_endY : 0.f);
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = createAutoreleased<FadeTo>(duration);
    a->m_to = opacity;
    return a;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!m_target)
        return;
    // Worked out in float because the difference is negative when fading down, then rounded to
    // nearest: 255 to 0 at half way gives 127.5, stored as 128.
    const float v = m_from + (static_cast<float>(m_to) - m_from) * t;
    m_target->setOpacity(static_cast<uint8_t>(std::lround(v)));
}

ActionInterval* FadeTo::reverse() const {
    warnNoReverse("FadeTo");
    return clone();
}

FadeIn* FadeIn::create(float duration) {
    auto* a = createAutoreleased<FadeIn>(duration);
    a->m_to = 255;
    return a;
}

ActionInterval* FadeIn::reverse() const { return FadeOut::create(m_duration); }

FadeOut* FadeOut::create(float duration) {
    auto* a = createAutoreleased<FadeOut>(duration);
    a->m_to = 0;
    return a;
}

ActionInterval* FadeOut::reverse() const { return FadeIn::create(m_duration); }

Blink* Blink::create(float duration, int blinks) {
    auto* a = createAutoreleased<Blink>(duration);
    // At least one, because update() divides by this count.
    a->m_blinks = blinks > 0 ? blinks : 1;
    return a;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_originalVisible = target->isVisible();
}

void Blink::update(float t) {
    // Leaves the node alone once the time is up; stop() sets the final visibility.
    if (!m_target || isDone())
        return;
    // Each blink is one hidden half followed by one shown half.
    const float slice = 1.f / m_blinks;
    // Position within the current blink. With 2 blinks a slice is 0.5: progress 0.6 leaves 0.1,
    // below 0.25, so the node is hidden, while 0.8 leaves 0.3 and it is shown.
    const float m = std::fmod(t, slice);
    m_target->setVisible(m > slice / 2.f);
}

void Blink::stop() {
    // Must come before the base stop(), while the target is still known to be set.
    if (m_target)
        m_target->setVisible(m_originalVisible);
    ActionInterval::stop();
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* a = createAutoreleased<JumpBy>(duration);
    a->m_delta = delta;
    a->m_height = height;
    a->m_jumps = jumps > 0 ? jumps : 1;
    return a;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void JumpBy::update(float t) {
    if (!m_target)
        return;
    // Position within the current hop, from 0 to 1. The parabola 4 * f * (1 - f) is 0 at both ends
    // and 1 in the middle, so with 2 jumps progress 0.25 gives f = 0.5 and the full height.
    const float frac = std::fmod(t * m_jumps, 1.f);
    const float y = m_height * 4.f * frac * (1.f - frac);
    // The hop height is added to the straight path and forced to 0 at the end, so the landing is
    // at start plus delta.
    m_target->setPosition(m_start + Vec2(m_delta.x * t, m_delta.y * t + (t >= 1.f ? 0.f : y)));
}

} // namespace eng
