#pragma once
// What each frame cost on this machine: real time per phase (the paced wait excluded), storage
// writes and heap allocations. The director fills it; the statistics line and --frame-stats read it.
#include <cstdint>
#include <cstdio>
#include <vector>

namespace eng {

enum class FramePhase { Input, Update, Physics, Draw, Present, Count };

struct FrameRecord {
    double phase[static_cast<int>(FramePhase::Count)] = {};
    double work = 0.0; ///< seconds: the sum of the phases
    int writes = 0;
    long long allocations = 0;
    int textsRasterized = 0; ///< labels whose text was turned into pixels
    int filesRead = 0;       ///< resource or disk files read whole
};

class FrameStats {
public:
    static FrameStats& get();

    /// The program that counts its heap allocations says how to read the count (none: always 0).
    static void setAllocationCounter(long long (*counter)());
    /// Every write that reaches storage (settings, saves) calls this.
    static void countWrite();
    static long long allocationsSoFar();
    static long writesSoFar();

    void beginFrame();
    /// Adds to the running frame's phase; the physics step is timed by the game and taken out of update.
    void addPhase(FramePhase phase, double seconds);
    void endFrame();

    const FrameRecord& last() const { return m_last; }
    /// The 99th percentile of work over the last `frames` frames (at most the kept history).
    double workPercentile(double p, size_t frames) const;

    /// One line per frame to `path` (null or "" stops); false when the file cannot be opened.
    bool writeLinesTo(const char* path);
    /// Ends the per-frame lines: false when any of them could not be written (a full disk).
    bool closeLines();
    ~FrameStats();

private:
    FrameStats();
    FrameRecord m_current;
    FrameRecord m_last;
    std::vector<double> m_history; ///< work of the last frames, a ring
    mutable std::vector<double> m_sorted;
    size_t m_next = 0;
    size_t m_filled = 0;
    long long m_allocStart = 0;
    long m_writeStart = 0;
    long m_textStart = 0;
    long m_readStart = 0;
    unsigned long m_frame = 0;
    FILE* m_lines = nullptr;
};

/// Times its scope into one phase of the running frame.
class FramePhaseTimer {
public:
    explicit FramePhaseTimer(FramePhase phase);
    ~FramePhaseTimer();
    FramePhaseTimer(const FramePhaseTimer&) = delete;
    FramePhaseTimer& operator=(const FramePhaseTimer&) = delete;

private:
    FramePhase m_phase;
    int64_t m_start;
};

} // namespace eng
