/*
 * Declares the countdown kept for each formation and the singleton that owns these countdowns and
 * passes calls on to them by formation id.
 */
#pragma once
// Formations: one monitor per formation, armed when the scene chooses that formation for a wave.
#include <cstddef>
#include <map>

#include "Game/SpawnSource.h"

class FishCollectMonitor {
public:
    static FishCollectMonitor* create(SpawnHost* scene, const SpawnFormation& record);
    void update(float dt);
    void reset(bool);

private:
    SpawnFormation m_record;
    // Not owned. It is copied at creation, so a later setDelegateScene() does not reach existing
    // monitors.
    SpawnHost* m_scene = nullptr;
    float m_nextTime = 0.f;
};

class FishCollectLogic {
public:
    static FishCollectLogic* getInstance();
    static void destoryInstance();
    bool initInstance();
    void setDelegateScene(SpawnHost* scene) { m_scene = scene; }
    void reset(int id);
    void update(float dt, int id);
    size_t monitorCount() const { return m_monitors.size(); }

private:
    FishCollectLogic() = default;
    ~FishCollectLogic();
    static FishCollectLogic* fish_collect;
    SpawnHost* m_scene = nullptr;
    // Keyed by record id, not by table position; the destructor deletes the monitors.
    std::map<int, FishCollectMonitor*> m_monitors;
    bool m_warnedMissing = false;
};
