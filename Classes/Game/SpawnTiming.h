#pragma once
// Timetables for spawned fish: every path point gets the clock time (ms) at which the fish is due
// there. Kept free of the scene and the tables so the timing rules can be checked on their own.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace spawn {

struct PathStop {
    float x = 0.f;
    float y = 0.f;
};

struct TimedStop {
    float x = 0.f;
    float y = 0.f;
    int64_t time = 0;
};

/// Milliseconds to cover `distance` at `speed` points per second, truncated (computed in float).
/// A speed of 0 or less would never arrive, so it is timed at the factory's fallback pace instead.
int64_t segmentMillis(float distance, float speed);
constexpr float kFallbackSpeed = 100.f;

/// Logs, once per source, a speed that cannot move a fish (the fallback pace is used instead).
void noteSpeed(const char* what, int id, float speed);

/// A free-path fish (single or shoal member). `leftMs` is the time left before the next formation
/// wave: once the planned path reaches into its last 5 s, every later point shares one time so the
/// fish hurries off before the formation enters. `shiftMs` delays the whole timetable (shoals).
std::vector<TimedStop> timeFreeRoute(const std::vector<PathStop>& path, float speed, int64_t leftMs,
                                     int64_t now, int64_t shiftMs);
/// The same, written into `out` (its room kept for the next fish).
void timeFreeRoute(const std::vector<PathStop>& path, float speed, int64_t leftMs, int64_t now,
                   int64_t shiftMs, std::vector<TimedStop>& out);

/// A formation line's fish: no 5-second rule, the timetable shifted by the fish's offset in the line.
std::vector<TimedStop> timeFormationRoute(const std::vector<PathStop>& path, float speed, int64_t now,
                                          int64_t shiftMs);

/// A delay in seconds as a timetable shift in ms (truncated, computed in float).
inline int64_t shiftMillis(float seconds) { return static_cast<int64_t>(seconds * 1000.f); }

/// Creation delay of shoal member `i` (1.2 s apart, computed in double, stored as float).
float shoalMemberDelay(int i);

/// Counts every pending record's delay down by dt once; the due ones (delay 0 or less) go to
/// `create` in their order and leave the list, the rest keep their relative order.
template <class Record, class Create>
void releaseDue(std::vector<Record>& pending, float dt, Create&& create) {
    size_t kept = 0;
    for (size_t i = 0; i < pending.size(); ++i) {
        pending[i]->delay -= dt;
        if (pending[i]->delay <= 0.f)
            create(*pending[i]);
        else
            pending[kept++] = std::move(pending[i]);
    }
    pending.resize(kept);
}

} // namespace spawn
