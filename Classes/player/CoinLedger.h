#pragma once
// The one way the player's coins change. Every movement (shots, catches, grants, purchases, the
// coin-priced power-ups) is applied here and written in the round's ledger at the same time, so
// start + won + granted - spent always equals the coins the player ends with.
#include <cstdint>
#include <type_traits>

#include "Game/RoundStats.h"

namespace coinledger {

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
