/*
 * Counts down to the next wave of a formation and queues that wave's fish on the scene host.
 * Monitors copy the host pointer when initInstance() creates them, so setDelegateScene() has to
 * come first. After that the caller drives one formation at a time by id: reset() draws a random
 * interval, and update() runs it down, then turns the formation's lines into fish with timed
 * routes.
 */
#include "Game/FishCollectLogic.h"

#include "engine/base/Log.h"

FishCollectLogic* FishCollectLogic::fish_collect = nullptr;

namespace {
float randomCreateTime(const SpawnFormation& f) {
    return static_cast<float>(
        SpawnTables::current()->random(f.appearInterval.first, f.appearInterval.second));
}
} // namespace

FishCollectMonitor* FishCollectMonitor::create(SpawnHost* scene, const SpawnFormation& record) {
    auto* m = new FishCollectMonitor();
    m->m_scene = scene;
    m->m_record = record;
    m->m_nextTime = randomCreateTime(record);
    return m;
}

void FishCollectMonitor::reset(bool) { m_nextTime = randomCreateTime(m_record); }

void FishCollectMonitor::update(float dt) {
    m_nextTime -= dt;
    // A countdown of exactly zero still waits for the next update; only a negative one spawns.
    if (!(m_nextTime < 0.f) || !m_scene)
        return;
    for (const SpawnLine& line : SpawnTables::current()->formationLines(m_record.id)) {
        if (line.points.empty())
            continue;
        spawn::noteSpeed("formation line of fish", line.fishId, line.speed);
        const int64_t now = m_scene->serverTimeMs();
        for (int i = 0; i < line.numcount; ++i) {
            // Seconds behind the line's first fish, used for both route times and delay: with
            // betweenTime 0.5 and startTime 3, i = 2 gives offset 1 and delay 4.
            const float offset = static_cast<float>(i) * line.betweenTime;
            SpawnFish fish;
            fish.routes = spawn::timeFormationRoute(line.points, line.speed, now, spawn::shiftMillis(offset));
            fish.serial = line.fishId; // formation fish share their line's kind id as serial
            fish.kind = line.fishId;
            fish.delay = line.startTime + offset;
            m_scene->queueCollectFish(std::move(fish));
        }
    }
    // Restarts from the host's system time, not from appearInterval; an existing monitor draws a
    // random interval again only in reset().
    m_nextTime = static_cast<float>(m_scene->systemTimeSeconds());
}

FishCollectLogic* FishCollectLogic::getInstance() {
    if (!fish_collect)
        fish_collect = new FishCollectLogic();
    return fish_collect;
}

void FishCollectLogic::destoryInstance() {
    delete fish_collect;
    fish_collect = nullptr;
}

FishCollectLogic::~FishCollectLogic() {
    for (auto& kv : m_monitors)
        delete kv.second;
}

bool FishCollectLogic::initInstance() {
    SpawnTables* tables = SpawnTables::current();
    const int n = tables->formationCount();
    for (int i = 1; i <= n; ++i) {
        const SpawnFormation record = tables->formation(i);
        auto it = m_monitors.find(record.id);
        // When an id comes up again, in the tables or in a second call, the later record wins and
        // the old monitor is freed before its pointer is overwritten.
        if (it != m_monitors.end())
            delete it->second;
        m_monitors[record.id] = FishCollectMonitor::create(m_scene, record);
    }
    return true;
}

void FishCollectLogic::reset(int id) {
    auto it = m_monitors.find(id);
    if (it != m_monitors.end())
        it->second->reset(true);
    else if (!m_warnedMissing && id != 0) {
        // Logged once per instance, for the first missing id; id 0 passes silently.
        eng::logWarning("data", "formation id %d has no formation record: its waves stay empty", id);
        m_warnedMissing = true;
    }
}

void FishCollectLogic::update(float dt, int id) {
    auto it = m_monitors.find(id);
    if (it != m_monitors.end())
        it->second->update(dt);
}
