#pragma once
// Single fish and shoals: one monitor of each per fish kind of room 1, run on the spawning tick.
#include <cstddef>
#include <vector>

#include "Game/SpawnSource.h"

class FishMonitor {
public:
    static FishMonitor* create(int id);
    void setDelegateScene(SpawnHost* scene) { m_scene = scene; }
    void update(float dt);
    void reset(bool);

private:
    int m_fishId = 0;
    SpawnFishRule m_model;
    SpawnHost* m_scene = nullptr;
    float m_nextTime = 0.f;
    std::vector<spawn::PathStop> m_path;
    SpawnFish m_fish;
};

class FishTeamMonitor {
public:
    virtual ~FishTeamMonitor() = default;
    static FishTeamMonitor* create(int id);
    void setDelegateScene(SpawnHost* scene) { m_scene = scene; }
    void update(float dt);
    void reset(bool);

    /// A shoal interval that should never come (about three years).
    static constexpr int kNoShoal = 100000000;
    static int randomTeamCreateTime(const SpawnFishRule& rule, SpawnTables& tables);

private:
    int m_fishId = 0;
    SpawnFishRule m_model;
    SpawnHost* m_scene = nullptr;
    float m_nextTime = 0.f;
};

class FishLogic {
public:
    static FishLogic* getInstance();
    static void destoryInstance();
    bool initInstance();
    void setDelegateScene(SpawnHost* scene);
    void update(float dt);
    void reset();
    size_t monitorCount() const { return m_monitors.size(); }

    /// Picks a free path and gives its points, or false when the table has none.
    static bool chooseFreePath(std::vector<spawn::PathStop>& out);

private:
    FishLogic() = default;
    ~FishLogic();
    static FishLogic* fish_logic;
    SpawnHost* m_scene = nullptr;
    std::vector<FishMonitor*> m_monitors;
    std::vector<FishTeamMonitor*> m_teamMonitors;
};
