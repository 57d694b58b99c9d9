#pragma once
// Per-frame updates and interval timers. Targets are opaque pointers (nodes pass `this`); a target's
// timers and update are paused and resumed together.
//
// Timing rule for long frames: a timer owes one call for every whole interval that has elapsed, and
// pays them all in the frame (each call gets dt = the interval; the remainder carries over), so a
// 0.2 s timer fires five times across a one-second frame. An interval of 0 fires once per frame with
// that frame's dt. Timers added while the scheduler runs start counting in the next frame.
#include <climits>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned int REPEAT_FOREVER = UINT_MAX - 1;
    /// Reserved for the engine's own per-frame work, which runs before every game update.
    static constexpr int PRIORITY_SYSTEM = INT_MIN;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Runs the frame: updates in priority order (then order of scheduling), then the timers.
    void update(float dt);

    /// Calls `callback` repeat + 1 times: first `delay` s from now (or `interval` s when delay is 0),
    /// then every `interval` s. Scheduling an existing (key, target) again renews its interval,
    /// repeat and delay and restarts its count. `paused` applies when the target is new.
    void schedule(Callback callback, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, std::string_view key);
    void schedule(Callback callback, void* target, float interval, bool paused, std::string_view key);
    void unschedule(std::string_view key, void* target);
    bool isScheduled(std::string_view key, const void* target) const;

    /// One per target; scheduling again changes nothing but the callback and priority.
    void scheduleUpdate(Callback update, void* target, int priority, bool paused);
    void unscheduleUpdate(void* target);

    /// Timers and update of the target.
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    struct Timer;
    struct UpdateEntry;

private:
    struct TargetState {
        bool paused = false;
    };
    TargetState& targetState(void* target, bool paused);
    void setCallback(std::shared_ptr<Callback>& box, Callback&& callback);
    void sweep();

    struct Snapshot {
        std::vector<std::shared_ptr<UpdateEntry>> updates;
        std::vector<std::shared_ptr<Timer>> timers;
    };

    std::vector<std::shared_ptr<Timer>> m_timers;
    std::vector<std::shared_ptr<UpdateEntry>> m_updates;
    std::vector<std::shared_ptr<Timer>> m_spareTimers; ///< entries that went away, for the next ones
    std::vector<std::shared_ptr<UpdateEntry>> m_spareUpdates;
    std::vector<std::shared_ptr<Callback>> m_spareBoxes; ///< callback boxes replaced while running
    std::deque<Snapshot> m_snapshots; ///< one per nesting depth of update (stable addresses)
    size_t m_depth = 0;
    std::unordered_map<const void*, TargetState> m_targets;
    /// Map nodes of targets that went away, for the next target (nodes come and go with every shot).
    std::vector<std::unordered_map<const void*, TargetState>::node_type> m_spareTargets;
    bool m_updating = false;
    bool m_updatesDirty = false;
    uint64_t m_sequence = 0;
};

} // namespace eng
