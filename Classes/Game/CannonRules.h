#pragma once
// The cannon station's small rules: which cannon is chosen, where it points, what the energy
// gauge shows, how the super beam drains, the low-coins trickle and the price of a shot.
#include <cstdint>
#include <vector>

#include "player/CoinLedger.h"

namespace cannon {

/// The room's cannons and the selected entry; the id (and rate) is 0 when the index is outside.
class BatteryChoice {
public:
    void setValid(const std::vector<int>& ids);
    void previous();
    void next();
    int id() const;
    int index() const { return m_index; }
    bool indexValid() const { return m_index >= 0 && m_index < static_cast<int>(m_ids.size()); }
    const std::vector<int>& ids() const { return m_ids; }

private:
    std::vector<int> m_ids;
    int m_index = 0;
};

/// Sprite rotation (degrees, 0 straight up, clockwise positive) to aim from `from` at `to`.
/// A target on the pivot itself keeps `current`.
float aimRotation(float fromX, float fromY, float toX, float toY, float current);

constexpr int64_t kSuperEnergy = 1000;
constexpr int64_t kSuperStartEnergy = 100;
constexpr int64_t kSuperDrainPerTick = 30;

/// What the energy gauge shows for an energy value.
struct GaugeView {
    float barScale = 0.f;
    bool chargePrompt = false; // the blinking charge label instead of the bar
    bool startSuper = false;   // 1000 or more: the super weapon rises (energy is then lowered by 1)
};
GaugeView gaugeFor(int64_t energy);

/// One drain tick of the beam; true when the energy ran out (it is then 0).
bool drainSuperEnergy(int64_t& energy);

/// The low-coins trickle: every 60th frame the countdown steps and the player gets 10 coins.
class CoinTrickle {
public:
    static constexpr int64_t kThreshold = 100; // coins above this stop the trickle
    static constexpr int kCoinsPerStep = 10;
    /// One frame of trickle; true when this frame paid out.
    bool frame(int32_t& countdownSeconds, int64_t& coins);
    void reset() { m_frameCount = 0; }

private:
    int64_t m_frameCount = 0;
};

/// The trickle runs while the coins are at or below the threshold.
inline bool trickleRuns(int64_t coins) { return coins <= CoinTrickle::kThreshold; }

/// The subsidy button shows below 500 coins while today's subsidy has not been taken.
enum class SubsidyButton { Hide, Show, Leave };
SubsidyButton subsidyButtonFor(int64_t coins, int dibaoTaken);

/// Cooldown and bullet cap of the held-finger fire.
inline bool shotAllowed(float elapsed, float cooldown, float maxBullets, int bulletsInFlight) {
    return elapsed > cooldown && maxBullets > static_cast<float>(bulletsInFlight);
}

// The price of a shot is taken by the coin ledger, the one place coins move.
using coinledger::Charge;
using coinledger::chargeShot;
inline int32_t shotCost(int32_t roomRate, int32_t cannonId) {
    return static_cast<int32_t>(static_cast<uint32_t>(roomRate) * static_cast<uint32_t>(cannonId));
}

} // namespace cannon
