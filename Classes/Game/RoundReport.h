#pragma once
// What a session reports of its rounds: the per-frame counts, the optional running timeline, the
// state hash that replays and seeded runs compare, and the summary printed when the program ends.
#include <cstdint>

class FishGameScene;

class RoundReport {
public:
    /// What the launch asked for, handed in at start.
    struct Launch {
        bool summaryAtExit = true;   ///< print the summary when the program ends
        double timelinePeriod = 0.0; ///< print the running figures every this many seconds (0: never)
    };
    static void configure(const Launch& launch);

    /// `scene`'s round is the one counted and hashed from now on.
    static void roundStarted(FishGameScene* scene);
    /// The round is going away: the summary keeps its last figures.
    static void roundEnded(FishGameScene* scene);
    /// Counts (and hashes) the live round's frame; safe without a round.
    static void recordFrame();
    static uint64_t stateHash();
    /// Once per run, whichever exit path asks first.
    static void printSummary();
};
