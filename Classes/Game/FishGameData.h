#pragma once
// The entity factory's own tables, loaded once, plus the hit records the collision system hands
// to the game scene every frame.
#include "Game/AnimateFrameConfig.h"
#include "Game/KeptSortedMap.h"

#include "data/DataTables.h"
#include "data/GameBasicConfig.h"

#include <cstdint>
#include <map>
#include <string>

namespace artemis {
class Entity;
}

class FishGameData {
public:
    /// The fish that the nets of one owner touched in one frame, by entity unique id.
    struct ConnonEntity {
        int32_t type = 0; ///< bullet (battery) type
        KeptSortedMap<int32_t, artemis::Entity*> fish;
        void clear() {
            type = 0;
            fish.clear();
        }
    };
    /// The fish that one explosion touched, with the explosion's centre.
    struct BombEntity {
        int32_t type = 0;
        float x = 0.f;
        float y = 0.f;
        KeptSortedMap<int32_t, artemis::Entity*> fish;
        void clear() {
            type = 0;
            x = y = 0.f;
            fish.clear();
        }
    };

    /// Creates and loads on first use; null (logged) when a table cannot be loaded.
    static FishGameData* getInstance();
    /// The file that stopped the last failed load (empty after a successful one).
    static const std::string& lastFailedFile();
    static void closeInstance();
    /// Installs an instance with empty tables and no file read (tools, tests and benchmarks fill
    /// the tables themselves). Replaces any existing instance.
    static FishGameData* installUnloaded();
    virtual ~FishGameData() = default;

    bool init();

    BatteryModel& battery(int id) { return m_batteryModelConfig.m_datas[id]; }
    BulletModel& bullet(int id) { return m_bulletModelConfig.m_datas[id]; }
    CFishModel& cfish(int kind) { return m_cfishModelConfig.m_datas[kind]; }

    BatteryModelConfig m_batteryModelConfig;
    BulletModelConfig m_bulletModelConfig;
    CFishModelConfig m_cfishModelConfig;
    GameBasicConfig m_gameBasicConfig;
    AnimateFrameConfig m_animateFrameConfig;
    int32_t m_playerNum = 0;

private:
    FishGameData() = default;
};
