#include "player/CoinLedger.h"

#include <limits>

#include "player/PlayerInfoManager.h"

namespace coinledger {
namespace {
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
Listener* g_listener = nullptr;

void reportGranted(int64_t coins, const char* reason) {
    if (g_listener)
        g_listener->granted(coins, reason);
}

// The sum clamped to 0..INT64_MAX without overflowing on the way.
int64_t clampedSum(int64_t coins, int64_t amount) {
    if (amount > 0 && coins > kMax - amount)
        return kMax;
    const int64_t sum = coins + amount; // cannot overflow: coins >= 0 here, or amount <= 0
    return sum < 0 ? 0 : sum;
}

// The coins, a negative total (never carried on) first put right as a recorded movement of its own.
int64_t& repaired() {
    int64_t& coins = detail::coins();
    if (coins < 0) {
        reportGranted(-coins, "repair");
        coins = 0;
    }
    return coins;
}
} // namespace

namespace detail {
int64_t& coins() { return PlayerInfoManager::getInstance()->getPlayerInfo()->coins; }

void recordChange(int64_t before, const char* reason) {
    int64_t& now = coins();
    // A rule run on its own arithmetic may leave the range; it is brought back before recording.
    if (now < 0)
        now = 0;
    if (now != before)
        reportGranted(now - before, reason);
}
} // namespace detail

void setListener(Listener* listener) { g_listener = listener; }

Charge chargeShot(int64_t& coins, int32_t cost) {
    if (coins < cost)
        return Charge::NotEnoughCoins;
    coins -= cost;
    if (coins < 0)
        coins = 0;
    return Charge::Charged;
}

int64_t balance() { return detail::coins(); }

void clampNegative() { repaired(); }

int64_t add(int64_t amount, const char* reason) {
    int64_t& coins = repaired();
    const int64_t before = coins;
    coins = clampedSum(before, amount);
    const int64_t change = coins - before;
    if (change != 0)
        reportGranted(change, reason);
    return change;
}

bool payShot(int32_t cost, int cannonId) {
    int64_t& coins = repaired();
    const int64_t before = coins;
    if (chargeShot(coins, cost) == Charge::NotEnoughCoins)
        return false;
    if (g_listener)
        g_listener->shot(before - coins, cannonId);
    return true;
}

int64_t win(int64_t amount, int kind, CatchSource source, int cannonId) {
    int64_t& coins = repaired();
    const int64_t before = coins;
    coins = clampedSum(coins, amount < 0 ? 0 : amount);
    const int64_t change = coins - before;
    if (g_listener)
        g_listener->won(change, kind, source, cannonId);
    return change;
}

} // namespace coinledger
