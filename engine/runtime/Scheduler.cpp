#include "engine/runtime/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace eng {

namespace {
// Frame times are float; a timer is due when its accumulated time is within this of the interval,
// so twelve 1/60 s frames make one 0.2 s tick instead of thirteen.
constexpr double kDueSlack = 1e-5;
// A timer fires at most this often in one frame, whatever the step: a frame of hours (or a hostile
// step) drops the rest of its backlog instead of looping for ever. Steady play never comes near.
constexpr int kMostFiringsPerFrame = 1000;
} // namespace

// Callbacks are shared so a frame can hold the one it is running (which may replace itself) without
// copying the function object.
struct Scheduler::Timer {
    std::shared_ptr<Callback> callback;
    void* target = nullptr;
    std::string key;
    double interval = 0.0;
    // Calls beyond the first: with 2, the third call brings executed to 3, which exceeds repeat,
    // and the timer dies.
    unsigned int repeat = 0;
    double delay = 0.0;
    // Seconds not yet paid for by a call; kDueSlack can leave it slightly negative, so a tick
    // taken early does not shift the later ones.
    double elapsed = 0.0;
    bool useDelay = false;
    unsigned int executed = 0;
    uint64_t sequence = 0;   ///< when it was (re)scheduled; younger than the frame = waits
    uint64_t generation = 0; ///< bumped when renewed, so a firing in progress stops counting
    bool alive = true;
};

struct Scheduler::UpdateEntry {
    std::shared_ptr<Callback> callback;
    void* target = nullptr;
    int priority = 0;
    uint64_t sequence = 0;
    bool alive = true;
};

namespace {

// Entries of timers and updates that went away wait here for the next one (nodes schedule as they
// enter and go with every shot); a reused entry is given every field of a new one.
constexpr size_t kSpareEntries = 64;
template <class Entry> std::shared_ptr<Entry> takeSpare(std::vector<std::shared_ptr<Entry>>& spares) {
    if (spares.empty())
        return std::make_shared<Entry>();
    std::shared_ptr<Entry> e = std::move(spares.back());
    spares.pop_back();
    std::shared_ptr<Scheduler::Callback> box = std::move(e->callback);
    std::string key;
    if constexpr (std::is_same_v<Entry, Scheduler::Timer>)
        key = std::move(e->key);
    *e = Entry();
    e->callback = std::move(box);
    if constexpr (std::is_same_v<Entry, Scheduler::Timer>)
        e->key = std::move(key);
    return e;
}

// Moves the dead entries out (to the spares while there is room), then empties the spares'
// callbacks: their captures die now, as they would with the entry, and may call back in here.
template <class Entry>
void sweepList(std::vector<std::shared_ptr<Entry>>& list, std::vector<std::shared_ptr<Entry>>& spares) {
    const size_t firstNew = spares.size();
    size_t keep = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->alive) {
            if (keep != i)
                list[keep] = std::move(list[i]);
            ++keep;
        } else if (spares.size() < kSpareEntries && list[i].use_count() == 1) {
            spares.push_back(std::move(list[i]));
        }
    }
    if (keep == list.size())
        return;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(keep), list.end());
    for (size_t i = firstNew; i < spares.size(); ++i) {
        std::shared_ptr<Entry> e = spares[i]; // held: the capture's destructor may sweep again
        if (e->callback && e->callback.use_count() == 1)
            *e->callback = nullptr;
        else
            e->callback.reset();
    }
}
} // namespace

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// A callback box nobody else holds (no frame is running it) takes the new function in place. One a
// frame is still running (a timer renewing itself) is swapped for a spare box and kept until the
// frame lets go of it.
void Scheduler::setCallback(std::shared_ptr<Callback>& box, Callback&& callback) {
    if (box && box.use_count() == 1) {
        *box = std::move(callback);
        return;
    }
    std::shared_ptr<Callback> fresh;
    for (size_t i = m_spareBoxes.size(); i-- > 0;) {
        if (m_spareBoxes[i].use_count() == 1) {
            fresh = std::move(m_spareBoxes[i]);
            m_spareBoxes.erase(m_spareBoxes.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    if (fresh)
        *fresh = std::move(callback);
    else
        fresh = std::make_shared<Callback>(std::move(callback));
    if (box && m_spareBoxes.size() < kSpareEntries)
        m_spareBoxes.push_back(std::move(box));
    box = std::move(fresh);
}

Scheduler::TargetState& Scheduler::targetState(void* target, bool paused) {
    auto it = m_targets.find(target);
    if (it != m_targets.end())
        return it->second;
    if (m_spareTargets.empty()) {
        it = m_targets.emplace(target, TargetState{}).first;
    } else {
        auto node = std::move(m_spareTargets.back());
        m_spareTargets.pop_back();
        node.key() = target;
        it = m_targets.insert(std::move(node)).position;
    }
    it->second.paused = paused;
    return it->second;
}

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned int repeat, float delay,
                         bool paused, std::string_view key) {
    targetState(target, paused);
    for (auto& t : m_timers) {
        if (t->alive && t->target == target && t->key == key) {
            setCallback(t->callback, std::move(callback));
            t->interval = interval > 0.f ? interval : 0.0;
            t->repeat = repeat;
            t->delay = delay > 0.f ? delay : 0.0;
            t->useDelay = delay > 0.f;
            t->elapsed = 0.0;
            t->executed = 0;
            t->sequence = ++m_sequence;
            ++t->generation;
            return;
        }
    }
    std::shared_ptr<Timer> t = takeSpare(m_spareTimers);
    setCallback(t->callback, std::move(callback));
    t->target = target;
    t->key = key;
    t->interval = interval > 0.f ? interval : 0.0;
    t->repeat = repeat;
    t->delay = delay > 0.f ? delay : 0.0;
    t->useDelay = delay > 0.f;
    t->sequence = ++m_sequence;
    m_timers.push_back(std::move(t));
}

void Scheduler::schedule(Callback callback, void* target, float interval, bool paused, std::string_view key) {
    schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.f, paused, key);
}

void Scheduler::unschedule(std::string_view key, void* target) {
    for (auto& t : m_timers)
        if (t->alive && t->target == target && t->key == key)
            t->alive = false;
    if (!m_updating)
        sweep();
}

bool Scheduler::isScheduled(std::string_view key, const void* target) const {
    for (const auto& t : m_timers)
        if (t->alive && t->target == target && t->key == key)
            return true;
    return false;
}

void Scheduler::scheduleUpdate(Callback update, void* target, int priority, bool paused) {
    targetState(target, paused);
    for (auto& u : m_updates) {
        if (u->alive && u->target == target) {
            setCallback(u->callback, std::move(update));
            if (u->priority != priority) {
                u->priority = priority;
                m_updatesDirty = true;
            }
            return;
        }
    }
    std::shared_ptr<UpdateEntry> u = takeSpare(m_spareUpdates);
    setCallback(u->callback, std::move(update));
    u->target = target;
    u->priority = priority;
    u->sequence = ++m_sequence;
    m_updates.push_back(std::move(u));
    m_updatesDirty = true;
}

void Scheduler::unscheduleUpdate(void* target) {
    for (auto& u : m_updates)
        if (u->target == target)
            u->alive = false;
    if (!m_updating)
        sweep();
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (auto& t : m_timers)
        if (t->target == target)
            t->alive = false;
    for (auto& u : m_updates)
        if (u->target == target)
            u->alive = false;
    if (auto node = m_targets.extract(target); node && m_spareTargets.size() < 64)
        m_spareTargets.push_back(std::move(node));
    if (!m_updating)
        sweep();
}

void Scheduler::unscheduleAll() {
    for (auto& t : m_timers)
        t->alive = false;
    for (auto& u : m_updates)
        u->alive = false;
    m_targets.clear();
    if (!m_updating)
        sweep();
}

// Creates the state if needed, so a target can be paused before anything is scheduled for it.
void Scheduler::pauseTarget(void* target) { targetState(target, true).paused = true; }

// A target the scheduler does not know runs already: every node entering the scene resumes itself,
// and most never schedule anything, so it is not given an entry for that.
void Scheduler::resumeTarget(void* target) {
    auto it = m_targets.find(target);
    if (it != m_targets.end())
        it->second.paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    auto it = m_targets.find(target);
    return it != m_targets.end() && it->second.paused;
}

void Scheduler::sweep() {
    sweepList(m_timers, m_spareTimers);
    sweepList(m_updates, m_spareUpdates);
    // A replaced callback dies once no frame runs it, as it would without the spare box.
    for (size_t i = 0; i < m_spareBoxes.size(); ++i) {
        if (m_spareBoxes[i].use_count() == 1 && *m_spareBoxes[i]) {
            std::shared_ptr<Callback> box = m_spareBoxes[i]; // held: the capture's destructor may sweep
            *box = nullptr;
        }
    }
}

void Scheduler::update(float frameDt) {
    // No step can be negative or endless; such a frame counts as no time at all.
    const double dt = std::isfinite(frameDt) && frameDt > 0.f ? static_cast<double>(frameDt) : 0.0;
    const uint64_t frameStart = m_sequence;
    const bool nested = m_updating;
    m_updating = true;

    if (m_updatesDirty) {
        // Sequences are unique, so a plain sort keeps arrival order and needs no scratch buffer.
        std::sort(m_updates.begin(), m_updates.end(), [](const auto& a, const auto& b) {
            if (a->priority != b->priority)
                return a->priority < b->priority;
            return a->sequence < b->sequence;
        });
        m_updatesDirty = false;
    }
    // Snapshots: callbacks may schedule, unschedule or renew anything, including themselves. Each
    // nesting depth keeps its own pair of buffers, so a steady frame allocates nothing.
    if (m_snapshots.size() <= m_depth)
        m_snapshots.emplace_back();
    Snapshot& snap = m_snapshots[m_depth++];
    snap.updates.assign(m_updates.begin(), m_updates.end());
    snap.timers.assign(m_timers.begin(), m_timers.end());
    const auto& updates = snap.updates;
    for (const auto& u : updates) {
        if (!u->alive || u->sequence > frameStart || isTargetPaused(u->target))
            continue;
        const std::shared_ptr<Callback> cb = u->callback; // the callback may replace itself while running
        if (cb && *cb)
            (*cb)(static_cast<float>(dt));
    }

    const auto& timers = snap.timers;
    for (const auto& t : timers) {
        if (!t->alive || t->sequence > frameStart)
            continue;
        const uint64_t generation = t->generation;
        auto stillMine = [&] {
            return t->alive && t->generation == generation && !isTargetPaused(t->target);
        };
        if (!stillMine())
            continue;
        auto fire = [&](double given) {
            const std::shared_ptr<Callback> cb = t->callback;
            if (cb && *cb)
                (*cb)(static_cast<float>(given));
            if (t->generation != generation)
                return false; // renewed from its own callback
            ++t->executed;
            if (t->repeat != REPEAT_FOREVER && t->executed > t->repeat)
                t->alive = false;
            return stillMine();
        };
        t->elapsed += dt;
        if (t->useDelay) {
            if (t->elapsed + kDueSlack < t->delay)
                continue;
            t->elapsed -= t->delay;
            t->useDelay = false;
            if (!fire(t->delay))
                continue;
            if (t->interval == 0.0) {
                t->elapsed = 0.0;
                continue; // an every-frame timer starts with the next frame
            }
        }
        if (t->interval == 0.0) {
            t->elapsed = 0.0;
            fire(dt);
            continue;
        }
        int firings = 0;
        while (t->elapsed + kDueSlack >= t->interval) {
            if (++firings > kMostFiringsPerFrame) {
                t->elapsed = t->interval > 0.0 ? std::fmod(t->elapsed, t->interval) : 0.0;
                break;
            }
            t->elapsed -= t->interval;
            if (!fire(t->interval))
                break;
        }
    }

    snap.updates.clear();
    snap.timers.clear();
    --m_depth;
    m_updating = nested;
    if (!m_updating)
        sweep();
}

} // namespace eng
