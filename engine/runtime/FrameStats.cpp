/*
 * Measures a frame as seconds per phase plus the growth of several running counters. beginFrame
 * clears the record and notes where the counters stand, FramePhaseTimer scopes add their time as
 * they close, and endFrame takes the differences and publishes the finished record. Its work time
 * also goes into a ring that workPercentile reads, and to a text file when one is open.
 */
#include "engine/runtime/FrameStats.h"

#include "engine/io/FileUtils.h"
#include "engine/render/TextRasterizer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>

namespace eng {

namespace {
long long (*g_allocCounter)() = nullptr;
// Relaxed order is enough, as the count guards no other data.
std::atomic<long> g_writes{0};
constexpr size_t kHistory = 600; // ten seconds at 60 frames a second

int64_t nowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

FrameStats& FrameStats::get() {
    static FrameStats stats;
    return stats;
}

// The scratch buffer gets its full room here, so a percentile query never allocates.
FrameStats::FrameStats() : m_history(kHistory, 0.0) { m_sorted.reserve(kHistory); }

FrameStats::~FrameStats() {
    if (m_lines)
        std::fclose(m_lines);
}

void FrameStats::setAllocationCounter(long long (*counter)()) { g_allocCounter = counter; }
void FrameStats::countWrite() { g_writes.fetch_add(1, std::memory_order_relaxed); }
long long FrameStats::allocationsSoFar() { return g_allocCounter ? g_allocCounter() : 0; }
long FrameStats::writesSoFar() { return g_writes.load(std::memory_order_relaxed); }

void FrameStats::beginFrame() {
    m_current = FrameRecord();
    m_allocStart = allocationsSoFar();
    m_writeStart = writesSoFar();
    m_textStart = TextRasterizer::rasterizedSoFar();
    m_readStart = FileUtils::filesReadSoFar();
}

void FrameStats::addPhase(FramePhase phase, double seconds) {
    m_current.phase[static_cast<int>(phase)] += seconds;
}

void FrameStats::endFrame() {
    double& update = m_current.phase[static_cast<int>(FramePhase::Update)];
    // Physics runs inside the update scope, so its time is taken out before the sum: 5 ms of
    // update holding 2 ms of physics becomes 3 and 2, not 7 in all.
    update = std::max(0.0, update - m_current.phase[static_cast<int>(FramePhase::Physics)]);
    m_current.work = 0.0;
    for (double t : m_current.phase)
        m_current.work += t;
    m_current.writes = static_cast<int>(writesSoFar() - m_writeStart);
    m_current.allocations = allocationsSoFar() - m_allocStart;
    m_current.textsRasterized = static_cast<int>(TextRasterizer::rasterizedSoFar() - m_textStart);
    m_current.filesRead = static_cast<int>(FileUtils::filesReadSoFar() - m_readStart);
    m_last = m_current;
    m_history[m_next] = m_last.work;
    m_next = (m_next + 1) % m_history.size();
    m_filled = std::min(m_filled + 1, m_history.size());
    ++m_frame;
    if (m_lines) {
        const double* p = m_last.phase;
        std::fprintf(m_lines, "%lu %.3f %.3f %.3f %.3f %.3f %.3f %d %lld %d %d\n", m_frame, m_last.work * 1e3,
                     p[0] * 1e3, p[1] * 1e3, p[2] * 1e3, p[3] * 1e3, p[4] * 1e3, m_last.writes,
                     m_last.allocations, m_last.textsRasterized, m_last.filesRead);
    }
}

double FrameStats::workPercentile(double p, size_t frames) const {
    const size_t n = std::min(frames, m_filled);
    if (n == 0)
        return 0.0;
    m_sorted.clear();
    // Walks back from the newest entry; adding the size first keeps the unsigned index from
    // wrapping, so m_next 0 and i 0 give slot 599.
    for (size_t i = 0; i < n; ++i)
        m_sorted.push_back(m_history[(m_next + m_history.size() - 1 - i) % m_history.size()]);
    // Nearest rank, made zero-based: p 0.5 over 10 frames gives rank 5, index 4. A p of 0 skips
    // the subtraction and picks the smallest.
    const size_t k =
        std::min(n - 1, static_cast<size_t>(std::ceil(p * static_cast<double>(n))) - (p > 0.0 ? 1 : 0));
    std::nth_element(m_sorted.begin(), m_sorted.begin() + static_cast<std::ptrdiff_t>(k), m_sorted.end());
    return m_sorted[k];
}

bool FrameStats::writeLinesTo(const char* path) {
    if (m_lines)
        std::fclose(m_lines);
    m_lines = nullptr;
    if (!path || !*path)
        return true;
    m_lines = std::fopen(path, "w");
    if (!m_lines)
        return false;
    std::fprintf(m_lines,
                 "# frame work_ms input_ms update_ms physics_ms draw_ms present_ms writes allocations "
                 "texts_rasterised files_read\n");
    return true;
}

bool FrameStats::closeLines() {
    if (!m_lines)
        return true;
    // Buffered lines may fail only at the flush or the close, so both results count, and the file
    // is closed even after an error.
    const bool ok = !std::ferror(m_lines) && std::fflush(m_lines) == 0;
    const bool closed = std::fclose(m_lines) == 0;
    m_lines = nullptr;
    return ok && closed;
}

FramePhaseTimer::FramePhaseTimer(FramePhase phase) : m_phase(phase), m_start(nowNanos()) {}

FramePhaseTimer::~FramePhaseTimer() {
    // Adds rather than sets, so several scopes of one phase in a frame sum up.
    FrameStats::get().addPhase(m_phase, static_cast<double>(nowNanos() - m_start) * 1e-9);
}

} // namespace eng
