/*
 * Plain arithmetic for the cannon station: callers pass in coins, energy, points or a countdown
 * and get back a value or have their own variable changed in place. Only BatteryChoice and
 * CoinTrickle keep state between calls, the selected index and the frame count.
 */
#include "Game/CannonRules.h"

#include <cmath>

namespace cannon {

void BatteryChoice::setValid(const std::vector<int>& ids) {
    m_ids = ids;
    // The room's second cannon is the starting one; a one-cannon room thus starts on id 0.
    if (!m_ids.empty())
        m_index = 1;
}

void BatteryChoice::previous() {
    const int n = static_cast<int>(m_ids.size());
    if (n == 0) {
        m_index = 0;
        return;
    }
    // Adding n before the modulo keeps the result from going negative: with 3 cannons, index 0
    // gives (0 + 3 - 1) % 3 = 2.
    m_index = ((m_index % n) + n - 1) % n;
}

void BatteryChoice::next() {
    const int n = static_cast<int>(m_ids.size());
    if (n == 0) {
        m_index = 0;
        return;
    }
    m_index = ((m_index % n) + 1) % n;
}

int BatteryChoice::id() const { return indexValid() ? m_ids[m_index] : 0; }

float aimRotation(float fromX, float fromY, float toX, float toY, float current) {
    const float dx = toX - fromX;
    const float dy = toY - fromY;
    if (dx == 0.f && dy == 0.f)
        return current;
    float a = std::atan(dy / dx);
    // atan covers only the right half-plane, so a target on the left is turned by half a circle:
    // dx = -1, dy = 0 gives -180 degrees and a rotation of 270.
    if (dx < 0.f)
        a -= 3.1415927f;
    return 90.f - a * 180.f / 3.1415927f;
}

GaugeView gaugeFor(int64_t energy) {
    const int32_t e = static_cast<int32_t>(energy);
    GaugeView v;
    v.barScale = static_cast<float>(e) / 1000.f;
    if (e >= kSuperEnergy)
        v.startSuper = true;
    else
        v.chargePrompt = e >= 1 && e <= 799;
    return v;
}

bool drainSuperEnergy(int64_t& energy) {
    energy -= kSuperDrainPerTick;
    if (energy <= 0) {
        energy = 0;
        return true;
    }
    return false;
}

bool CoinTrickle::frame(int32_t& countdownSeconds, int64_t& coins) {
    ++m_frameCount;
    if (m_frameCount % 60 != 0)
        return false;
    // The countdown passes through 0 and restarts at 60 on the step after it.
    countdownSeconds -= 1;
    if (countdownSeconds < 0)
        countdownSeconds = 60;
    coins += kCoinsPerStep;
    return true;
}

SubsidyButton subsidyButtonFor(int64_t coins, int dibaoTaken) {
    if (coins >= 500)
        return SubsidyButton::Hide;
    return dibaoTaken == 0 ? SubsidyButton::Show : SubsidyButton::Leave;
}

} // namespace cannon
