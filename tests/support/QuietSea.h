#pragma once
// A sea with no fish in it: the game's spawn tables with the room's fish and the formations'
// lines taken out, and everything else (paths, formation times, the random draws) left as it is.
// For tests that wait minutes of game time on timers (offers, tasks, celebrations): the clocks and
// dialogs run exactly as in a full sea, without hundreds of fish swimming every frame.
#include <vector>

#include "Game/SpawnSource.h"

namespace testsupport {

class QuietSea : public SpawnTables {
public:
    /// Installs itself over whatever tables are current; the destructor puts those back.
    QuietSea() : m_under(SpawnTables::current()) { SpawnTables::install(this); }
    ~QuietSea() override { SpawnTables::install(m_under == gameTables() ? nullptr : m_under); }
    QuietSea(const QuietSea&) = delete;
    QuietSea& operator=(const QuietSea&) = delete;

    std::vector<int> roomFishIds() override { return {}; }
    SpawnFishRule fishRule(int id) override { return m_under->fishRule(id); }
    int random(int a, int b) override { return m_under->random(a, b); }
    long draw() override { return m_under->draw(); }
    int pathCount() override { return m_under->pathCount(); }
    std::vector<spawn::PathStop> path(int id) override { return m_under->path(id); }
    int formationCount() override { return m_under->formationCount(); }
    SpawnFormation formation(int n) override { return m_under->formation(n); }
    std::vector<SpawnLine> formationLines(int) override { return {}; }
    int formationTotalTime(int id) override { return m_under->formationTotalTime(id); }

private:
    // The game data's tables, as current() gives them when nothing is installed.
    static SpawnTables* gameTables() {
        SpawnTables* installed = SpawnTables::current();
        SpawnTables::install(nullptr);
        SpawnTables* game = SpawnTables::current();
        SpawnTables::install(installed);
        return game;
    }

    SpawnTables* m_under;
};

} // namespace testsupport
