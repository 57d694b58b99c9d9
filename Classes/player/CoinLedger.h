#pragma once
// The one way the player's coins change. Every movement (shots, catches, grants, purchases, the
// coin-priced power-ups) is applied here and written in the round's ledger at the same time, so
// start + won + granted - spent always equals the coins the player ends with.
#include <cstdint>
#include <type_traits>

/// What caught a fish: a cannon's net, a full-screen bomb, or the super weapon's beam.
enum class CatchSource { Net, Bomb, Beam };

namespace coinledger {

/// Whoever keeps the figures of the coins' movements (the round's statistics). The ledger reports
/// every movement it makes here, so it needs nothing of the round above it.
class Listener {
public:
    virtual void shot(int64_t cost, int cannonId) = 0;
    virtual void won(int64_t coins, int kind, CatchSource source, int cannonId) = 0;
    virtual void granted(int64_t coins, const char* reason) = 0;

protected:
    ~Listener() = default;
};
/// Null: movements are made and not reported.
void setListener(Listener* listener);

enum class Charge { NotEnoughCoins, Charged };
/// Takes a shot's price from `coins` (never below 0); nothing moves when they do not suffice.
Charge chargeShot(int64_t& coins, int32_t cost);

/// Adds `amount` (negative takes coins away) under the ledger entry `reason`. The total stays
/// within 0..INT64_MAX: the part that would leave that range is not applied and not recorded.
/// Returns the change actually made.
int64_t add(int64_t amount, const char* reason);

/// A shot's cost; false (nothing moves) when the player has fewer coins than that.
bool payShot(int32_t cost, int cannonId);

/// The coins a caught fish pays.
int64_t win(int64_t amount, int kind, CatchSource source, int cannonId);

/// For the rules that work on the record themselves (the level rule, the low-coins trickle): runs
/// `rule` and records whatever it did to the coins as a grant under `reason`.
template <class Rule> auto track(const char* reason, Rule&& rule) -> decltype(rule());

/// The player's coins now.
int64_t balance();
/// A negative total (never carried on) is set to 0, recorded as a "repair" grant.
void clampNegative();

namespace detail {
int64_t& coins();
void recordChange(int64_t before, const char* reason);
} // namespace detail

template <class Rule> auto track(const char* reason, Rule&& rule) -> decltype(rule()) {
    const int64_t before = detail::coins();
    if constexpr (std::is_void_v<decltype(rule())>) {
        rule();
        detail::recordChange(before, reason);
    } else {
        auto result = rule();
        detail::recordChange(before, reason);
        return result;
    }
}

} // namespace coinledger
