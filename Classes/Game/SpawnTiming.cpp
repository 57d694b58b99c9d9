/*
 * Builds a timetable by walking a path once and summing the travel time of its segments. Free and
 * formation routes share that walk and differ only in whether the wave cut-off applies. A speed
 * that cannot move a fish is replaced silently during timing; the warning is a separate call.
 */
#include "Game/SpawnTiming.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "engine/base/Log.h"

namespace spawn {
namespace {
float distanceBetween(const PathStop& a, const PathStop& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

void timeRoute(const std::vector<PathStop>& path, float speed, bool nearWaveRule, int64_t leftMs, int64_t now,
               int64_t shiftMs, std::vector<TimedStop>& out) {
    out.clear();
    if (path.empty())
        return;
    out.reserve(path.size());
    int64_t acc = 0;
    // Starting from the first point makes its own segment zero long, so it is due at exactly now +
    // shiftMs.
    PathStop prev = path.front();
    for (const PathStop& p : path) {
        int64_t seg = 0;
        // Tested before the segment is added, so the one that crosses the limit still takes its
        // full time. With leftMs 12000 and 4000 ms segments the sums run 0, 4000, 8000, 8000: at
        // 8000 only 4000 ms are left.
        if (!nearWaveRule || leftMs - acc > 5000)
            seg = segmentMillis(distanceBetween(p, prev), speed);
        acc += seg;
        out.push_back({p.x, p.y, now + acc + shiftMs});
        prev = p;
    }
}
} // namespace

int64_t segmentMillis(float distance, float speed) {
    // Negated so that a NaN speed also gets the fallback; speed <= 0 would let it through.
    if (!(speed > 0.f))
        speed = kFallbackSpeed;
    const float ms = distance / speed * 1000.f;
    if (!std::isfinite(ms))
        return 0;
    // A crawl (speed 0.001) is slow, not broken: the time is kept within a year so that the
    // conversion and the sums of a route stay defined.
    constexpr float kLongestSegmentMs = 365.f * 24 * 3600 * 1000;
    return static_cast<int64_t>(std::min(ms, kLongestSegmentMs));
}

std::vector<TimedStop> timeFreeRoute(const std::vector<PathStop>& path, float speed, int64_t leftMs,
                                     int64_t now, int64_t shiftMs) {
    std::vector<TimedStop> out;
    timeRoute(path, speed, true, leftMs, now, shiftMs, out);
    return out;
}

void timeFreeRoute(const std::vector<PathStop>& path, float speed, int64_t leftMs, int64_t now,
                   int64_t shiftMs, std::vector<TimedStop>& out) {
    timeRoute(path, speed, true, leftMs, now, shiftMs, out);
}

std::vector<TimedStop> timeFormationRoute(const std::vector<PathStop>& path, float speed, int64_t now,
                                          int64_t shiftMs) {
    std::vector<TimedStop> out;
    timeRoute(path, speed, false, 0, now, shiftMs, out);
    return out;
}

void noteSpeed(const char* what, int id, float speed) {
    if (speed > 0.f)
        return;
    static std::set<std::pair<std::string, int>> told;
    // The speed is not part of the key, so a second bad value from the same source stays quiet.
    if (told.insert({what, id}).second)
        eng::logWarning("data", "%s %d has speed %g: timed at %g points per second instead", what, id, speed,
                        kFallbackSpeed);
}

// Member 0 starts at once, member 3 after 3.6 s.
float shoalMemberDelay(int i) { return static_cast<float>(i * 1.2); }

} // namespace spawn
