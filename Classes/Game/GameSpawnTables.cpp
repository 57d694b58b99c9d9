/*
 * Answers the spawners' questions by reading the shared game data and copying what they need into
 * plain spawn structures. One stateless adapter serves every caller, and its lookups fetch the
 * data object anew, so nothing read earlier is cached here. When that object is null, lookups
 * return empty lists, zero counts or default-constructed records instead of failing. Random
 * numbers go through the same interface, so a spawner can run against another implementation of
 * it.
 */
#include "Game/SpawnSource.h"

#include <cstdlib>

#include "data/JsonDataUtil.h"
#include "data/TextUtils.h"

// The spawners' view of the game data: room 1, its fish rules, the free paths and formations.
namespace {
class DataSpawnTables : public SpawnTables {
public:
    JsonDataUtil* data() { return JsonDataUtil::getInstance(); }

    std::vector<int> roomFishIds() override {
        JsonDataUtil* d = data();
        if (!d)
            return {};
        const auto& ids = d->m_roomModelConfig.m_datas[1].fishId;
        return std::vector<int>(ids.begin(), ids.end());
    }

    SpawnFishRule fishRule(int id) override {
        SpawnFishRule r;
        JsonDataUtil* d = data();
        if (!d)
            return r;
        const FishModel& m = d->m_fishModelConfig.m_datas[id];
        r.reslId = m.reslId;
        r.speed = m.speed;
        r.appearInterval = m.appearInterval;
        r.appearTeamInterval = m.appearTeamInterval;
        r.teamLimit = m.teamLimit;
        return r;
    }

    int random(int a, int b) override { return TextUtils::Random(a, b); }
    long draw() override { return lrand48(); }

    int pathCount() override {
        JsonDataUtil* d = data();
        return d ? static_cast<int>(d->m_fishPathConfig.m_paths.size()) : 0;
    }

    std::vector<spawn::PathStop> path(int id) override {
        // A fresh vector per call; a caller that asks often can pass its own to pathInto and reuse
        // the storage.
        std::vector<spawn::PathStop> out;
        pathInto(id, out);
        return out;
    }

    void pathInto(int id, std::vector<spawn::PathStop>& out) override {
        // Cleared before any early return, so an unknown id yields an empty path and not the stops
        // of the previous one.
        out.clear();
        JsonDataUtil* d = data();
        if (!d)
            return;
        auto it = d->m_fishPathConfig.m_paths.find(id);
        if (it == d->m_fishPathConfig.m_paths.end())
            return;
        // A path without point 0 starts from the origin.
        const auto& points = it->second;
        // The extra place is for the origin stop: points numbered 1, 2 and 3 give four stops, the
        // first at (0, 0).
        out.reserve(points.size() + 1); // one allocation, not one per doubling
        if (points.find(0) == points.end())
            out.push_back({0.f, 0.f});
        for (const auto& kv : points)
            out.push_back({kv.second.x, kv.second.y});
    }

    int formationCount() override {
        JsonDataUtil* d = data();
        return d ? static_cast<int>(d->m_fishCollectModelConfig.m_datas.size()) : 0;
    }

    SpawnFormation formation(int n) override {
        SpawnFormation f;
        JsonDataUtil* d = data();
        if (!d)
            return f;
        const FishCollectModel& m = d->m_fishCollectModelConfig.m_datas[n];
        f.id = m.id;
        f.appearInterval = m.appearInterval;
        return f;
    }

    std::vector<SpawnLine> formationLines(int id) override {
        std::vector<SpawnLine> out;
        JsonDataUtil* d = data();
        // Ids count from 1 while the list counts from 0: with 5 formations, ids 1 to 5 read
        // entries 0 to 4, and 0 or 6 gives no lines.
        if (!d || id < 1 || id > static_cast<int>(d->m_fishCollectConfig.m_collects.size()))
            return out;
        for (const auto& line : d->m_fishCollectConfig.m_collects[id - 1]) {
            // Only entry 0 of a line is used; a line without it is skipped, so the result can be
            // shorter than the stored formation.
            auto it = line.second.find(0);
            if (it == line.second.end())
                continue;
            const CollectInfo& c = it->second;
            SpawnLine l;
            l.fishId = c.fish_id;
            l.numcount = c.numcount;
            l.speed = c.speed;
            l.startTime = c.start_time;
            l.betweenTime = c.between_time;
            for (const CollectPoint& p : c.points)
                l.points.push_back({p.x, p.y});
            out.push_back(std::move(l));
        }
        return out;
    }

    int formationTotalTime(int id) override {
        JsonDataUtil* d = data();
        if (!d)
            return 0;
        // Looked up by the id itself, without the shift by one that formationLines makes; an id
        // with no entry gives 0.
        auto it = d->m_fishCollectConfig.m_totalTimes.find(id);
        return it == d->m_fishCollectConfig.m_totalTimes.end() ? 0 : it->second;
    }
};
} // namespace

SpawnTables* gameSpawnTables() {
    // Built on the first call and kept until the program ends, so callers share it and must not
    // delete it.
    static DataSpawnTables tables;
    return &tables;
}
