#include "Game/SpawnSource.h"

// Placeholder until the data tables are wired: an empty room.
namespace {
class EmptyTables : public SpawnTables {
public:
    std::vector<int> roomFishIds() override { return {}; }
    SpawnFishRule fishRule(int) override { return {}; }
    int random(int a, int) override { return a; }
    long draw() override { return 0; }
    int pathCount() override { return 0; }
    std::vector<spawn::PathStop> path(int) override { return {}; }
    int formationCount() override { return 0; }
    SpawnFormation formation(int) override { return {}; }
    std::vector<SpawnLine> formationLines(int) override { return {}; }
    int formationTotalTime(int) override { return 0; }
};
} // namespace

SpawnTables* gameSpawnTables()
{
    static EmptyTables tables;
    return &tables;
}
