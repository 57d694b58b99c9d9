/*
 * Builds larger actions out of smaller ones by turning the progress of the whole into the progress
 * of each part. ActionInterval::step() calls update() on Sequence, Spawn and Repeat, while
 * RepeatForever replaces step() and keeps its own clock. A part goes through startWithTarget(),
 * update() calls up to 1, then stop(). Parts are retained on creation and released by the
 * destructor. A part's update may stop the whole action, so m_target is compared with its earlier
 * value before going on to the next part or cycle.
 */
#include "engine/runtime/ActionComposite.h"

#include "engine/runtime/ActionInterval.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Null entries are allowed in the lists and skipped; a list with nothing else makes create()
// return null.
size_t countParts(FiniteTimeAction* const* actions, size_t count) {
    size_t n = 0;
    for (size_t i = 0; i < count; ++i)
        n += actions[i] ? 1 : 0;
    return n;
}
} // namespace

// --- Sequence -----------------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return create(actions.data(), actions.size());
}

Sequence* Sequence::create(FiniteTimeAction* const* actions, size_t count) {
    const size_t n = countParts(actions, count);
    if (n == 0)
        return nullptr;
    // The total is needed before the object can be made, hence a first pass. The second repeats
    // the sum to record where each part ends: lengths 1, 0 and 2 give ends 1, 1 and 3.
    float end = 0.f;
    for (size_t i = 0; i < count; ++i)
        if (actions[i])
            end += actions[i]->getDuration();
    auto* seq = createAutoreleased<Sequence>(end);
    seq->m_parts.reserve(n);
    end = 0.f;
    for (size_t i = 0; i < count; ++i) {
        FiniteTimeAction* a = actions[i];
        if (!a)
            continue;
        a->retain();
        end += a->getDuration();
        seq->m_parts.push_back({a, end});
    }
    return seq;
}

Sequence::~Sequence() {
    for (const Part& p : m_parts)
        p.action->release();
}

// No part is started here; update() does it when a part's turn comes, so the part meets the target
// as the earlier ones left it.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
}

// At most one part is running. After a normal finish m_current is past the last part, so nothing
// is stopped twice.
void Sequence::stop() {
    if (m_currentStarted && m_current < m_parts.size())
        m_parts[m_current].action->stop();
    m_currentStarted = false;
    ActionInterval::stop();
}

// With parts of 1 and 2 seconds, progress 0.5 means now = 1.5: the first part gets update(1) and
// stop(), the second starts and gets (1.5 - 1) / 2 = 0.25.
void Sequence::update(float progress) {
    Node* target = m_target;
    // Tested on progress rather than on `now`, so rounding in the product cannot leave the last
    // part unfinished.
    const bool finishing = progress >= 1.f;
    const float now = progress * m_duration;
    // Every part that ends by `now` is finished in order (so a long frame runs through several
    // parts and each ends exactly once), then the part covering `now` is brought up to date.
    while (m_current < m_parts.size() && m_target == target && target) {
        FiniteTimeAction* part = m_parts[m_current].action;
        const float start = m_current ? m_parts[m_current - 1].end : 0.f;
        const float end = m_parts[m_current].end;
        if (!m_currentStarted) {
            if (now < start && !finishing)
                break;
            part->startWithTarget(target);
            m_currentStarted = true;
        }
        // A part of zero length has start equal to end, so it completes in the same pass that
        // starts it.
        if (finishing || now >= end) {
            part->update(1.f);
            part->stop();
            m_currentStarted = false;
            ++m_current;
            continue;
        }
        const float d = part->getDuration();
        part->update(d > 0.f ? (now - start) / d : 1.f);
        break;
    }
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const Part& p : m_parts)
        copies.push_back(p.action->clone());
    return create(copies);
}

// Both the order and each part are reversed, so the last part is undone first.
Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> parts;
    for (auto it = m_parts.rbegin(); it != m_parts.rend(); ++it)
        parts.push_back(it->action->reverse());
    return create(parts);
}

// --- Spawn --------------------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return create(actions.data(), actions.size());
}

Spawn* Spawn::create(FiniteTimeAction* const* actions, size_t count) {
    const size_t n = countParts(actions, count);
    if (n == 0)
        return nullptr;
    // The parts run side by side, so the longest one sets the duration.
    float longest = 0.f;
    for (size_t i = 0; i < count; ++i)
        if (actions[i])
            longest = std::max(longest, actions[i]->getDuration());
    auto* spawn = createAutoreleased<Spawn>(longest);
    spawn->m_parts.reserve(n);
    for (size_t i = 0; i < count; ++i) {
        if (FiniteTimeAction* a = actions[i]) {
            a->retain();
            spawn->m_parts.push_back({a, false});
        }
    }
    return spawn;
}

Spawn::~Spawn() {
    for (const Part& p : m_parts)
        p.action->release();
}

// Unlike in Sequence, the parts are all started here, before the first update.
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (Part& p : m_parts)
        p.finished = false;
    for (Part& p : m_parts)
        p.action->startWithTarget(target);
}

// Parts that ended earlier were stopped by update(); the finished flag keeps them from being
// stopped again.
void Spawn::stop() {
    for (Part& p : m_parts)
        if (!p.finished) {
            p.action->stop();
            p.finished = true;
        }
    ActionInterval::stop();
}

void Spawn::update(float progress) {
    Node* target = m_target;
    const bool finishing = progress >= 1.f;
    const float now = progress * m_duration;
    for (size_t i = 0; i < m_parts.size() && m_target == target && target; ++i) {
        if (m_parts[i].finished)
            continue;
        FiniteTimeAction* part = m_parts[i].action;
        const float d = part->getDuration();
        // With parts of 1 and 2 seconds, progress 0.75 means now = 1.5: the first finishes and the
        // second gets 0.75. For progress from 0 up, zero-length parts are caught here too, so the
        // division below has a positive d.
        if (finishing || now >= d) {
            part->update(1.f);
            part->stop();
            m_parts[i].finished = true;
        } else {
            part->update(now / d);
        }
    }
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const Part& p : m_parts)
        copies.push_back(p.action->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const {
    // Parts shorter than the spawn are delayed so that, reversed, all of them still end together.
    std::vector<FiniteTimeAction*> parts;
    for (const Part& p : m_parts) {
        FiniteTimeAction* a = p.action;
        FiniteTimeAction* r = a->reverse();
        const float pad = m_duration - a->getDuration();
        // A 1 second part in a 3 second spawn ran from 0 to 1; with a delay of 2 its reverse runs
        // from 2 to 3.
        if (pad > 0.f)
            r = Sequence::create(DelayTime::create(pad), r);
        parts.push_back(r);
    }
    return create(parts);
}

// --- Repeat -------------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    if (!action)
        return nullptr;
    // With `times` 0 the duration is 0 and the inner action is never started.
    auto* rep = createAutoreleased<Repeat>(action->getDuration() * static_cast<float>(times));
    action->retain();
    rep->m_inner = action;
    rep->m_times = times;
    return rep;
}

Repeat::~Repeat() {
    if (m_inner)
        m_inner->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    if (m_times > 0)
        m_inner->startWithTarget(target);
}

void Repeat::stop() {
    // While runs remain the inner action is started and needs its stop(). Setting m_completed to
    // m_times then makes later updates do nothing.
    if (m_completed < m_times)
        m_inner->stop();
    m_completed = m_times;
    ActionInterval::stop();
}

bool Repeat::isDone() const { return ActionInterval::isDone(); }

void Repeat::update(float progress) {
    Node* target = m_target;
    if (!target || m_completed >= m_times)
        return;
    const float d = m_inner->getDuration();
    const double now = static_cast<double>(progress) * m_duration;
    // `due` is the number of runs that should be complete by now; at progress 1 it is m_times
    // whatever the rounding. With d = 0.5 and 4 times, progress 0.6 gives now = 1.2 and due = 2,
    // and the third run gets (1.2 - 1.0) / 0.5 = 0.4. The 1e-6 counts a run that rounding left
    // just short of its end.
    unsigned int due = m_times;
    if (progress < 1.f)
        due = d > 0.f ? std::min<unsigned int>(m_times, static_cast<unsigned int>(std::floor(now / d + 1e-6)))
                      : 0;
    while (m_completed < due) {
        m_inner->update(1.f);
        m_inner->stop();
        ++m_completed;
        if (m_target != target)
            return;
        // Restarted only if another run follows, so the inner action is not left started after the
        // last one.
        if (m_completed < m_times)
            m_inner->startWithTarget(target);
    }
    if (m_completed < m_times && d > 0.f)
        m_inner->update(static_cast<float>(std::min(1.0, (now - m_completed * static_cast<double>(d)) / d)));
}

Repeat* Repeat::clone() const { return create(m_inner->clone(), m_times); }

Repeat* Repeat::reverse() const { return create(m_inner->reverse(), m_times); }

// --- RepeatForever ------------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action)
        return nullptr;
    // The duration is that of one cycle.
    auto* rep = createAutoreleased<RepeatForever>(action->getDuration());
    action->retain();
    rep->m_inner = action;
    return rep;
}

RepeatForever::~RepeatForever() {
    if (m_inner)
        m_inner->release();
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_cycleElapsed = 0.0;
    m_inner->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    Node* target = m_target;
    if (!target)
        return;
    // As in ActionInterval::step(), the first step shows the start and ignores its dt.
    if (m_firstTick) {
        m_firstTick = false;
        m_cycleElapsed = 0.0;
    } else {
        m_cycleElapsed += dt;
    }
    const double d = m_inner->getDuration();
    // A cycle of zero length must leave here, since the loop below would not get any nearer to its
    // end by subtracting d.
    if (d <= 0.0) {
        // Nothing to spread over time: one run per frame.
        m_inner->update(1.f);
        m_inner->stop();
        if (m_target == target)
            m_inner->startWithTarget(target);
        return;
    }
    // A long frame completes every cycle it covers; the cap only guards against absurd dt.
    for (int guard = 0; m_cycleElapsed >= d; ++guard) {
        if (guard == 1000) {
            // After 1000 cycles in one step the remaining whole ones are dropped without being
            // run; only the position within the cycle is kept. The inner action has already been
            // restarted at this point.
            m_cycleElapsed = std::fmod(m_cycleElapsed, d);
            break;
        }
        m_inner->update(1.f);
        m_inner->stop();
        if (m_target != target)
            return;
        m_inner->startWithTarget(target);
        m_cycleElapsed -= d;
    }
    m_inner->update(static_cast<float>(m_cycleElapsed / d));
}

// The copy wraps a fresh inner action, so the two share no progress.
RepeatForever* RepeatForever::clone() const { return create(m_inner->clone()); }

RepeatForever* RepeatForever::reverse() const { return create(m_inner->reverse()); }

} // namespace eng
