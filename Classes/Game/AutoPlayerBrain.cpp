/*
 * Turns one frame's view of the round and its fish into an action: a cannon step, a finger
 * position or a request to close a dialog. The timers advance by the view's dt, so decide expects
 * one call per frame. An open dialog ends the decision before any timer moves, and a beam release
 * ends it before a target is chosen.
 */
#include "Game/AutoPlayerBrain.h"

#include <cmath>

namespace {
constexpr float kNetReach = 60.f; // about a net's radius
}

uint32_t AutoPlayerBrain::next() {
    // The 64-bit product wraps on overflow by design; the high bits are returned because the low
    // ones of such a generator repeat soon.
    m_rng = m_rng * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(m_rng >> 33);
}

bool AutoPlayerBrain::inReach(const AutoFish& f, float width, float height) {
    return f.x > 30.f && f.x < width - 30.f && f.y > 110.f && f.y < height - 30.f;
}

int AutoPlayerBrain::desiredCannon(const AutoView& view) {
    const int n = static_cast<int>(view.cannonCosts.size());
    if (n == 0)
        return -1;
    // A random one of the cannons the purse can feed for ~100 shots (the cheapest when none).
    int affordable = 0;
    // Keeps the last index that passes, which relies on costs rising with the index. With costs
    // 10, 20, 50 and 2500 coins, affordable is 1, so the pick is 0 or 1.
    for (int i = 0; i < n; ++i)
        if (view.cannonCosts[i] > 0 && view.cannonCosts[i] * 100 <= view.coins)
            affordable = i;
    return static_cast<int>(next() % static_cast<uint32_t>(affordable + 1));
}

AutoAction AutoPlayerBrain::decide(const AutoView& view, const std::vector<AutoFish>& fish) {
    AutoAction a;
    if (view.dialogOpen) {
        a.closeDialog = true;
        return a;
    }

    // Cannon choice: walk one arrow press per decision towards the wanted index.
    const int n = static_cast<int>(view.cannonCosts.size());
    m_untilSwitch -= view.dt;
    const bool indexInside = view.cannonIndex >= 0 && view.cannonIndex < n;
    const bool tooDear = indexInside && view.cannonCosts[view.cannonIndex] * 5 > view.coins;
    // The range test comes before the last subscript, so an outside index never reads cannonCosts.
    if (n > 0 &&
        (m_untilSwitch <= 0.f || tooDear || !indexInside || view.cannonCosts[view.cannonIndex] == 0)) {
        m_wantIndex = desiredCannon(view);
        m_untilSwitch = 8.f + static_cast<float>(next() % 8);
    }
    if (m_wantIndex >= 0 && m_wantIndex < n && view.cannonIndex != m_wantIndex) {
        // Steps forward around the ring: with n 5, index 4 and wanted 1, fwd is 2 against 3
        // backwards, so the step is +1.
        const int fwd = ((m_wantIndex - view.cannonIndex) % n + n) % n;
        a.cannonStep = fwd < n - fwd ? 1 : -1;
    }

    // An armed beam fires when the finger lifts: let go for a moment.
    if (view.superArmed && m_releaseHold <= 0.f)
        m_releaseHold = 0.2f;
    if (m_releaseHold > 0.f) {
        m_releaseHold -= view.dt;
        // The finger stays up for about the first half of the 0.2 s; in the rest it may press
        // again before another release can start.
        if (m_releaseHold > 0.1f) {
            a.hold = false;
            return a;
        }
    }

    // A net rolls every fish it covers, so a fish in a crowd is worth its neighbours too.
    std::vector<float>& score = m_score;
    score.assign(fish.size(), 0.f);
    for (size_t i = 0; i < fish.size(); ++i) {
        score[i] = fish[i].value;
        for (size_t j = 0; j < fish.size(); ++j) {
            const float dx = fish[i].x - fish[j].x, dy = fish[i].y - fish[j].y;
            if (j != i && dx * dx + dy * dy < kNetReach * kNetReach)
                score[i] += fish[j].value;
        }
    }
    const AutoFish* current = nullptr;
    const AutoFish* best = nullptr;
    float currentScore = 0.f, bestScore = 0.f;
    for (size_t i = 0; i < fish.size(); ++i) {
        const AutoFish& f = fish[i];
        if (!inReach(f, view.width, view.height))
            continue;
        if (f.id == m_target) {
            current = &f;
            currentScore = score[i];
        }
        // Equal scores go to the lower id, so the choice does not depend on list order.
        if (!best || score[i] > bestScore || (score[i] == bestScore && f.id < best->id)) {
            best = &f;
            bestScore = score[i];
        }
    }
    m_targetAge += view.dt;
    const AutoFish* pick = current;
    if (!pick || (best && bestScore > currentScore * 2.f && m_targetAge > 1.f) || m_targetAge > 6.f)
        pick = best;
    if (!pick) {
        m_target = -1;
        return a;
    }
    if (pick->id != m_target) {
        m_target = pick->id;
        m_targetAge = 0.f;
    }
    a.hold = true;
    a.x = pick->x;
    a.y = pick->y;
    return a;
}
