#pragma once
// The autoplay player's decisions, kept apart from the scene so they can be checked alone: hold
// the finger on the most valuable fish in reach, keep a target for a while instead of twitching,
// change cannons now and then (cheaper ones when coins run low), release to fire an armed beam.
#include <cstdint>
#include <vector>

struct AutoFish {
    int64_t id = 0; // unique while the fish lives
    float x = 0.f, y = 0.f;
    float value = 0.f; // expected payout of a net on it (rate x catch chance)
};

struct AutoView {
    float width = 0.f, height = 0.f;
    float dt = 0.f;
    int64_t coins = 0;
    int cannonIndex = 0;
    std::vector<int64_t> cannonCosts; // per index of the room's cannons
    bool superArmed = false;
    bool dialogOpen = false;
};

struct AutoAction {
    bool hold = false;
    float x = 0.f, y = 0.f;
    int cannonStep = 0; // -1 previous, +1 next
    bool closeDialog = false;
};

class AutoPlayerBrain {
public:
    explicit AutoPlayerBrain(uint64_t seed = 1) : m_rng(seed * 2654435761u + 1) {}
    AutoAction decide(const AutoView& view, const std::vector<AutoFish>& fish);
    int64_t targetId() const { return m_target; }

    /// A fish is in reach when it is on screen and above the cannon platform.
    static bool inReach(const AutoFish& f, float width, float height);

private:
    std::vector<float> m_score; ///< reused each decision, so a frame of play allocates nothing
    uint32_t next();
    int desiredCannon(const AutoView& view);

    uint64_t m_rng;
    int64_t m_target = -1;
    float m_targetAge = 0.f;
    float m_untilSwitch = 6.f;
    float m_releaseHold = 0.f;
    int m_wantIndex = -1;
};
