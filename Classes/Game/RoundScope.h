#pragma once
// What belongs to one round and to no other: the round's statistics and coin ledger, the super
// weapon and full-screen bomb state, the task board's display countdown. The game scene creates it
// first and drops it last, so a second round in the same process starts exactly as the first did;
// the tables, the player record, settings and audio live on for the process.
#include <cstdint>

#include "Game/RoundStats.h"

class RoundScope {
public:
    explicit RoundScope(int64_t startCoins);
    ~RoundScope();
    RoundScope(const RoundScope&) = delete;
    RoundScope& operator=(const RoundScope&) = delete;

    /// The live round's scope, or null between rounds.
    static RoundScope* current();
    RoundStats& stats() { return m_stats; }

    /// The figures of the last round that ended (empty before the first): the exit summary of a
    /// session that left the game screen still reports it.
    static const RoundStats& lastEnded();

private:
    static void resetRoundSingletons();
    RoundStats m_stats;
};
