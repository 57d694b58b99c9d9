/*
 * Counts down to the next single fish and the next shoal of each kind in the room, and hands the
 * finished fish records to a SpawnHost. The shared FishLogic owns one monitor of each sort per
 * kind and ticks them together. When a countdown drops below zero, the monitor picks a free path,
 * times it and passes on either one fish at once or a queued group. Single fish then start a new
 * countdown, while shoals wait for reset().
 */
#include "Game/FishLogic.h"

#include "engine/base/Log.h"

FishLogic* FishLogic::fish_logic = nullptr;

namespace {
float randomCreateTime(const SpawnFishRule& rule) {
    return static_cast<float>(
        SpawnTables::current()->random(rule.appearInterval.first, rule.appearInterval.second));
}
} // namespace

// The rule is copied here, so the intervals and speed stay as they were at creation, while
// update() looks reslId up again in the current tables. FishLogic deletes the monitor.
FishMonitor* FishMonitor::create(int id) {
    auto* m = new FishMonitor();
    m->m_fishId = id;
    m->m_model = SpawnTables::current()->fishRule(id);
    spawn::noteSpeed("fish kind", id, m->m_model.speed);
    m->m_nextTime = randomCreateTime(m->m_model);
    return m;
}

void FishMonitor::reset(bool) { m_nextTime = randomCreateTime(m_model); }

void FishMonitor::update(float dt) {
    m_nextTime -= dt;
    // Zero itself still waits: a countdown of 3 with ticks of 1 fires on the fourth, at -1.
    if (!(m_nextTime < 0.f))
        return;
    SpawnTables* tables = SpawnTables::current();
    // The path and the record are kept between fish: a fish swims in every second or so.
    if (m_scene && FishLogic::chooseFreePath(m_path)) {
        m_fish.kind = tables->fishRule(m_fishId).reslId;
        m_fish.serial = m_scene->takeSerial();
        m_fish.delay = 0.f;
        spawn::timeFreeRoute(m_path, m_model.speed, m_scene->millisUntilWave(), m_scene->serverTimeMs(), 0,
                             m_fish.routes);
        m_scene->createFishNow(m_fish);
    }
    // Redrawn even when there was no host or path, so a missed chance costs a whole interval
    // instead of being retried on the next tick.
    m_nextTime = randomCreateTime(m_model);
}

// The first draw only decides whether a shoal comes; the second, independent one gives the time.
// For an interval of -20 to 60, a first -5 gives kNoShoal, while a first 12 followed by 40 gives
// 40. As a float, kNoShoal doesn't even count down: neighbouring values there are 8 apart, so
// subtracting a tick under 4 rounds back.
int FishTeamMonitor::randomTeamCreateTime(const SpawnFishRule& rule, SpawnTables& tables) {
    const auto& b = rule.appearTeamInterval;
    if (tables.random(b.first, b.second) <= 0)
        return kNoShoal;
    return tables.random(b.first, b.second);
}

FishTeamMonitor* FishTeamMonitor::create(int id) {
    auto* m = new FishTeamMonitor();
    m->m_fishId = id;
    m->m_model = SpawnTables::current()->fishRule(id);
    m->m_nextTime = static_cast<float>(randomTeamCreateTime(m->m_model, *SpawnTables::current()));
    return m;
}

void FishTeamMonitor::reset(bool) {
    m_nextTime = static_cast<float>(randomTeamCreateTime(m_model, *SpawnTables::current()));
}

void FishTeamMonitor::update(float dt) {
    m_nextTime -= dt;
    // Without a host the countdown stays negative, so the shoal is tried on the first tick after
    // one is set.
    if (!(m_nextTime < 0.f) || !m_scene)
        return;
    SpawnTables* tables = SpawnTables::current();
    std::vector<spawn::PathStop> path;
    if (FishLogic::chooseFreePath(path)) {
        const int n = tables->random(m_model.teamLimit.first, m_model.teamLimit.second);
        for (int i = 0; i < n; ++i) {
            SpawnFish fish;
            // All members share one path. The same delay shifts the route times and goes into the
            // record, so the two must change together.
            const float delay = spawn::shoalMemberDelay(i);
            fish.routes = spawn::timeFreeRoute(path, m_model.speed, m_scene->millisUntilWave(),
                                               m_scene->serverTimeMs(), spawn::shiftMillis(delay));
            fish.kind = tables->fishRule(m_fishId).reslId;
            fish.serial = m_scene->takeSerial();
            fish.delay = delay;
            m_scene->queueTeamFish(std::move(fish));
        }
    }
    // Disabled until the end of the next formation wave re-arms it.
    m_nextTime = static_cast<float>(m_scene->systemTimeSeconds());
}

FishLogic* FishLogic::getInstance() {
    if (!fish_logic)
        fish_logic = new FishLogic();
    return fish_logic;
}

void FishLogic::destoryInstance() {
    delete fish_logic;
    fish_logic = nullptr;
}

FishLogic::~FishLogic() {
    for (auto* m : m_monitors)
        delete m;
    for (auto* m : m_teamMonitors)
        delete m;
}

// Existing monitors make a repeat call a no-op that keeps their countdowns. The host may be set
// before or after this, since setDelegateScene() also reaches monitors already built.
bool FishLogic::initInstance() {
    if (!m_monitors.empty())
        return true;
    for (int id : SpawnTables::current()->roomFishIds()) {
        m_monitors.push_back(FishMonitor::create(id));
        m_teamMonitors.push_back(FishTeamMonitor::create(id));
    }
    for (auto* m : m_monitors)
        m->setDelegateScene(m_scene);
    for (auto* m : m_teamMonitors)
        m->setDelegateScene(m_scene);
    return true;
}

void FishLogic::setDelegateScene(SpawnHost* scene) {
    m_scene = scene;
    for (auto* m : m_monitors)
        m->setDelegateScene(scene);
    for (auto* m : m_teamMonitors)
        m->setDelegateScene(scene);
}

// Single fish go first, which fixes the order in which serials and random draws are taken.
void FishLogic::update(float dt) {
    for (auto* m : m_monitors)
        m->update(dt);
    for (auto* m : m_teamMonitors)
        m->update(dt);
}

void FishLogic::reset() {
    for (auto* m : m_monitors)
        m->reset(true);
    for (auto* m : m_teamMonitors)
        m->reset(true);
}

bool FishLogic::chooseFreePath(std::vector<spawn::PathStop>& out) {
    SpawnTables* tables = SpawnTables::current();
    const int n = tables->pathCount();
    if (n <= 0) {
        static bool warned = false;
        if (!warned) {
            eng::logWarning("data",
                            "configs/fishpath.xml has no free paths: no single fish or shoals will swim");
            warned = true;
        }
        return false;
    }
    // The remainder keeps the index within 0 to n - 1: a draw of 10 with 4 paths picks path 2. The
    // check above also keeps n from being zero here.
    tables->pathInto(static_cast<int>(tables->draw() % n), out);
    return !out.empty();
}
