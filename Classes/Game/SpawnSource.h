#pragma once
// What the spawn monitors read and whom they hand fish to. The game scene is the host; the tables
// come from the game data. Both are interfaces so the monitors can be driven by a test.
#include <cstdint>
#include <utility>
#include <vector>

#include "Game/SpawnTiming.h"

/// A fish to create: serial, kind, creation delay and its timetable.
struct SpawnFish {
    int32_t serial = 0;
    int32_t kind = 0;
    float delay = 0.f;
    std::vector<spawn::TimedStop> routes;
};

/// The spawning rules of one fish kind.
struct SpawnFishRule {
    int32_t reslId = 0;
    float speed = 0.f;
    std::pair<int, int> appearInterval{0, 0};
    std::pair<int, int> appearTeamInterval{0, 0};
    std::pair<int, int> teamLimit{0, 0};
};

struct SpawnLine {
    int32_t fishId = 0;
    int32_t numcount = 0;
    float speed = 0.f;
    float startTime = 0.f;
    float betweenTime = 0.f;
    std::vector<spawn::PathStop> points;
};

struct SpawnFormation {
    int32_t id = 0;
    std::pair<int, int> appearInterval{0, 0};
};

class SpawnTables {
public:
    virtual ~SpawnTables() = default;
    virtual std::vector<int> roomFishIds() = 0;
    virtual SpawnFishRule fishRule(int id) = 0;
    /// Inclusive draw in either order (the game's one random source).
    virtual int random(int a, int b) = 0;
    virtual long draw() = 0; // a raw draw of the 48-bit generator
    virtual int pathCount() = 0;
    /// Free path `id`'s points in index order (a path without point 0 starts at (0, 0)).
    virtual std::vector<spawn::PathStop> path(int id) = 0;
    /// The same written into `out`, whose room a caller keeps from one fish to the next.
    virtual void pathInto(int id, std::vector<spawn::PathStop>& out) { out = path(id); }
    virtual int formationCount() = 0;
    virtual SpawnFormation formation(int n) = 0; // record n of the table (1-based)
    virtual std::vector<SpawnLine> formationLines(int id) = 0;
    virtual int formationTotalTime(int id) = 0;

    /// The tables the round uses (the game data unless a test installed others).
    static SpawnTables* current();
    static void install(SpawnTables* tables); // null restores the game data
};

class SpawnHost {
public:
    virtual ~SpawnHost() = default;
    virtual int64_t serverTimeMs() = 0;
    virtual int64_t systemTimeSeconds() = 0;
    virtual int64_t millisUntilWave() = 0;
    /// The low 32 bits of the spawn counter, then the counter goes up by one.
    virtual int32_t takeSerial() = 0;
    virtual void createFishNow(const SpawnFish& fish) = 0;
    virtual void queueTeamFish(SpawnFish fish) = 0;
    virtual void queueCollectFish(SpawnFish fish) = 0;
};
