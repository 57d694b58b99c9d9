// The whole game through a busy round on the simulated clock: title, loading, then the round with a
// finger held down and sweeping across the sea, so the cannon fires, nets open and fish are caught
// and saved. Whatever opens over the sea (today's login box, a popup, an offer) is closed as a player
// would and the finger pressed again; a measure in which no shot was fired reports an error instead
// of figures, since it would be of a round nobody played. Two measures over the same seeded round:
// - heap allocations per frame, split by whether the frame created or removed an entity (a steady
//   frame, with touches moving and nothing created, should allocate nothing);
// - frame work (real time of one frame, no pacing) with the null and the software renderer:
//   p50, p99, max and p99 / p50, plus the share of frames that wrote to storage and what they cost.
// Work and writes are measured from outside (a clock round the frame, the files' change times), so
// the same file builds against older trees for side-by-side figures.
// REEFSHOT_ALLOC_TRACE=1 prints the stack of every allocation of the measured frames (the allocation
// measure's). REEFSHOT_BENCH_FRAMES=FILE writes the frame-work measures' frames, one line each (work,
// allocations, entities made and removed, a write, the update, physics and draw phases), to find out
// what the slowest of them have in common.
#include "engine/base/AllocationCounter.h"

#include "Game/AutoPlayer.h"
#include "Game/FishGameScene.h"
#include "Game/RoundStats.h"
#include "artemis/EntityManager.h"
#include "artemis/World.h"
#include "engine/base/Ref.h"
#include "engine/host/EngineHost.h"
#include "engine/io/UserDefault.h"
#include "engine/render/SdlRenderer.h"
#include "engine/runtime/Director.h"
#include "ui/AppDelegate.h"
#include "ui/FishLoginScene.h"
#include "ui/LaunchOptions.h"

#include "engine/runtime/FrameStats.h"

#include <benchmark/benchmark.h>

#include <execinfo.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kTouch = 3;

// The game thread's own: the save writer allocates on its thread whenever a save lands.
long long allocations() { return eng::allocations::countOnThisThread(); }

// A finger that went down once and sweeps along a figure of eight over the sea.
eng::Vec2 fingerAt(long frame) {
    const double t = frame / 60.0;
    return eng::Vec2(568.f + 420.f * static_cast<float>(std::sin(t * 0.7)),
                     380.f + 160.f * static_cast<float>(std::sin(t * 1.4)));
}

class Round {
public:
    explicit Round(bool software) {
        char tmpl[] = "/tmp/reefshot_bench_round_XXXXXX";
        m_dir = std::string(mkdtemp(tmpl)) + "/";
        eng::HostOptions host;
        host.resourceRoot = std::string(REEFSHOT_BINARY_DIR) + "/Resources";
        host.writablePath = m_dir;
        host.startMillis = 1767268800000LL; // noon, 2026-01-01
        host.offscreen = software;
        host.drawEveryFrame = true;
        std::string error;
        if (!eng::EngineHost::startHeadless(host, error))
            return;
        eng::UserDefault::destroyInstance();
        srand48(11);
        m_director = eng::Director::getInstance();
        // REEFSHOT_BENCH_AUTOPLAY=1: the robot player plays instead of the sweeping finger.
        m_autoplay = std::getenv("REEFSHOT_BENCH_AUTOPLAY") != nullptr;
        LaunchOptions launch;
        launch.autoplay = m_autoplay;
        applyLaunchOptions(launch);
        m_ok = m_app.applicationDidFinishLaunching();
        if (!m_ok)
            return;
        step();
        if (auto* title = dynamic_cast<FishLoginScene*>(m_director->getRunningScene()))
            title->Login_CallBack();
        for (int i = 0; i < 600 && !m_round; ++i) {
            step();
            m_round = dynamic_cast<FishGameScene*>(m_director->getRunningScene());
        }
        m_ok = m_round != nullptr;
        if (!m_ok)
            return;
        // Half a minute in, the sea is full and every cache has seen its first use.
        for (int i = 0; i < 30 * 60; ++i)
            frame();
        // The software renderer only records frames unless told to draw each one (slow: from here on).
        if (auto* sdl = dynamic_cast<eng::SdlRenderer*>(m_director->getRenderer()))
            sdl->setRasteriseEveryFrame(true);
    }
    ~Round() {
        eng::UserDefault::destroyInstance();
        eng::EngineHost::shutdown();
        applyLaunchOptions(LaunchOptions());
        std::system(("rm -rf '" + m_dir + "'").c_str());
    }
    bool ok() const { return m_ok; }
    /// Entities made and removed in the round so far.
    int created() const { return m_round->getWorld()->getEntityManager()->getTotalCreated(); }
    int removed() const { return m_round->getWorld()->getEntityManager()->getTotalRemoved(); }
    /// Real time of the last frame, in milliseconds.
    double lastWorkMs() const { return m_lastWorkMs; }
    /// Frames that rewrote the save file / the settings so far.
    long saveWrites() const { return m_watched[0].writes; }
    long settingsWrites() const { return m_watched[1].writes; }
    /// Whether the last frame wrote the save file or the settings.
    bool lastFrameWrote() {
        bool wrote = false;
        for (auto& f : m_watched) {
            struct stat st {};
            const long long stamp =
                ::stat((m_dir + f.name).c_str(), &st) == 0
                    ? static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec
                    : 0;
            if (stamp != f.stamp) {
                wrote = true;
                ++f.writes;
            }
            f.stamp = stamp;
        }
        return wrote;
    }

    /// One frame of the round with the finger moving; true when no entity came or went in it or in
    /// the frame before (an entity made in one frame joins the systems, and the tree, in the next).
    bool frame() {
        if (!m_autoplay && !clearDialog()) {
            m_director->queueTouch(m_fingerDown ? eng::TouchPhase::Moved : eng::TouchPhase::Began, kTouch,
                                   fingerAt(m_frame));
            m_fingerDown = true;
        }
        artemis::EntityManager* em = m_round->getWorld()->getEntityManager();
        const int created = em->getTotalCreated(), removed = em->getTotalRemoved();
        step();
        const bool quiet = em->getTotalCreated() == created && em->getTotalRemoved() == removed;
        const bool steady = quiet && m_lastQuiet;
        m_lastQuiet = quiet;
        return steady;
    }

    /// Dialogs that opened over the sea and were closed, shots fired: what the frames measured held.
    int dialogsClosed() const { return m_dialogsClosed; }
    static int64_t shots() { return RoundStats::get().shots(); }

private:
    // A dialog over the sea (today's login box first of all) ends the held fire: the player lifts
    // the finger, takes the reward or confirms the popup (any other dialog goes back), and presses
    // again once the sea is clear. One press every half second, while the dialog plays its way in
    // and out. True while a dialog is open.
    bool clearDialog() {
        if (m_round->getLayerStackSize() == 0) {
            m_dialogWait = 0;
            return false;
        }
        if (m_fingerDown) {
            m_director->queueTouch(eng::TouchPhase::Ended, kTouch, fingerAt(m_frame));
            m_fingerDown = false;
        }
        if (m_dialogWait-- > 0)
            return true;
        m_dialogWait = 30;
        ++m_dialogsClosed;
        eng::Node* press = AutoPlayer::buttonToClose(m_round->getTopLayer());
        if (!press) {
            m_director->queueKey(eng::KeyCode::Back, true);
            m_director->queueKey(eng::KeyCode::Back, false);
            return true;
        }
        const eng::Size size = press->getContentSize();
        const eng::Vec2 at = press->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
        m_director->queueTouch(eng::TouchPhase::Began, kTouch + 1, at);
        m_director->queueTouch(eng::TouchPhase::Ended, kTouch + 1, at);
        return true;
    }

    void step() {
        const auto t0 = std::chrono::steady_clock::now();
        m_director->mainLoop();
        m_lastWorkMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ++m_frame;
    }
    struct Watched {
        const char* name;
        long long stamp;
        long writes;
    };
    AppDelegate m_app;
    eng::Director* m_director = nullptr;
    FishGameScene* m_round = nullptr;
    std::string m_dir;
    long m_frame = 0;
    double m_lastWorkMs = 0.0;
    Watched m_watched[2] = {{"msg/msg.json", 0, 0}, {"UserDefault.xml", 0, 0}};
    bool m_lastQuiet = false;
    bool m_fingerDown = false;
    int m_dialogWait = 0;
    int m_dialogsClosed = 0;
    bool m_autoplay = false;
    bool m_ok = false;
};

// Set while a traced frame runs: every allocation prints its stack.
thread_local bool g_tracing = false; // the game thread's: the writer thread is not traced
void traceAllocation(std::size_t size);

void BM_RoundAllocationsPerFrame(benchmark::State& state) {
    Round round(false);
    if (!round.ok()) {
        state.SkipWithError("the round did not start");
        return;
    }
    const bool trace = std::getenv("REEFSHOT_ALLOC_TRACE") != nullptr;
    if (trace)
        eng::allocations::g_onAllocation = &traceAllocation;
    long long total = 0, steadyAllocs = 0, worstSteady = 0, frames = 0, steady = 0;
    const int64_t shots0 = Round::shots();
    for (auto _ : state) {
        g_tracing = trace && frames < 3600;
        const long long before = allocations();
        const bool quiet = round.frame();
        const long long made = allocations() - before;
        if (g_tracing)
            std::fprintf(stderr, "=== frame end steady=%d allocations=%lld\n", quiet ? 1 : 0, made);
        total += made;
        ++frames;
        if (quiet) {
            ++steady;
            steadyAllocs += made;
            worstSteady = std::max(worstSteady, made);
        }
    }
    g_tracing = false;
    eng::allocations::g_onAllocation = nullptr;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(total) / frames : 0.0;
    state.counters["steady_frames"] = static_cast<double>(steady);
    state.counters["allocs_per_steady_frame"] = steady ? static_cast<double>(steadyAllocs) / steady : 0.0;
    state.counters["worst_steady_frame_allocs"] = static_cast<double>(worstSteady);
    state.counters["shots"] = static_cast<double>(Round::shots() - shots0);
    if (Round::shots() == shots0)
        state.SkipWithError("no shot was fired: the measured frames are not of a round being played");
}
BENCHMARK(BM_RoundAllocationsPerFrame)->Iterations(3600)->Unit(benchmark::kMicrosecond);

double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const size_t k =
        std::min(v.size() - 1, static_cast<size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1);
    return v[k];
}

void frameBudget(benchmark::State& state, bool software) {
    Round round(software);
    if (!round.ok()) {
        state.SkipWithError("the round did not start");
        return;
    }
    std::vector<double> work, writing, quiet;
    work.reserve(static_cast<size_t>(state.max_iterations));
    round.lastFrameWrote();
    const long saves0 = round.saveWrites(), settings0 = round.settingsWrites();
    const int64_t shots0 = Round::shots();
    const int dialogs0 = round.dialogsClosed();
    // REEFSHOT_BENCH_FRAMES=FILE: one line per measured frame (what made the slowest ones slow).
    const char* framesPath = std::getenv("REEFSHOT_BENCH_FRAMES");
    FILE* frames = framesPath ? std::fopen(framesPath, "w") : nullptr;
    if (frames)
        std::fprintf(frames,
                     "frame work_ms allocations created removed wrote update_ms physics_ms draw_ms\n");
    for (auto _ : state) {
        const long long allocs0 = allocations();
        const int created0 = round.created(), removed0 = round.removed();
        round.frame();
        const double ms = round.lastWorkMs();
        const long long frameAllocs = allocations() - allocs0;
        state.PauseTiming();
        const bool wrote = round.lastFrameWrote();
        if (frames) {
            const eng::FrameRecord& r = eng::FrameStats::get().last();
            const auto phaseMs = [&r](eng::FramePhase p) { return r.phase[static_cast<int>(p)] * 1e3; };
            std::fprintf(frames, "%zu %.4f %lld %d %d %d %.4f %.4f %.4f\n", work.size(), ms, frameAllocs,
                         round.created() - created0, round.removed() - removed0, wrote ? 1 : 0,
                         phaseMs(eng::FramePhase::Update), phaseMs(eng::FramePhase::Physics),
                         phaseMs(eng::FramePhase::Draw));
        }
        work.push_back(ms);
        (wrote ? writing : quiet).push_back(ms);
        state.ResumeTiming();
    }
    if (frames)
        std::fclose(frames);
    const double p50 = percentile(work, 0.5), p99 = percentile(work, 0.99);
    state.counters["p50_ms"] = p50;
    state.counters["p99_ms"] = p99;
    state.counters["max_ms"] = work.empty() ? 0.0 : *std::max_element(work.begin(), work.end());
    state.counters["p99_over_p50"] = p50 > 0 ? p99 / p50 : 0.0;
    state.counters["frames_writing"] = static_cast<double>(writing.size());
    state.counters["shots"] = static_cast<double>(Round::shots() - shots0);
    if (Round::shots() == shots0)
        state.SkipWithError("no shot was fired: the measured frames are not of a round being played");
    state.counters["dialogs_closed"] = static_cast<double>(round.dialogsClosed() - dialogs0);
    state.counters["save_writes"] = static_cast<double>(round.saveWrites() - saves0);
    state.counters["settings_writes"] = static_cast<double>(round.settingsWrites() - settings0);
    state.counters["writing_p50_ms"] = percentile(writing, 0.5);
    state.counters["quiet_p50_ms"] = percentile(quiet, 0.5);
    double writeTime = 0, allTime = 0;
    for (double t : writing)
        writeTime += t;
    for (double t : work)
        allTime += t;
    state.counters["writing_share"] = allTime > 0 ? writeTime / allTime : 0.0;
}

void BM_FrameBudgetNullRenderer(benchmark::State& state) { frameBudget(state, false); }
BENCHMARK(BM_FrameBudgetNullRenderer)->Iterations(3600)->Unit(benchmark::kMicrosecond);

void BM_FrameBudgetSoftwareRenderer(benchmark::State& state) { frameBudget(state, true); }
// Every frame rasterised on the CPU costs tens of milliseconds: ten seconds of play are enough.
BENCHMARK(BM_FrameBudgetSoftwareRenderer)->Iterations(600)->Unit(benchmark::kMillisecond);

} // namespace

namespace {
// Prints the stack of an allocation made while a traced frame runs.
void traceAllocation(std::size_t size) {
    if (!g_tracing)
        return;
    g_tracing = false; // backtrace itself may allocate
    void* frames[24];
    const int n = backtrace(frames, 24);
    std::fprintf(stderr, "alloc %zu bytes\n", size);
    backtrace_symbols_fd(frames, n, STDERR_FILENO);
    g_tracing = true;
}
} // namespace

BENCHMARK_MAIN();
