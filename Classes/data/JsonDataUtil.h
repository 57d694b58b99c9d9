#pragma once
// All game data tables, loaded together on first use and read-only afterwards.
#include "data/DataTables.h"
#include "data/FishCollectConfig.h"
#include "data/FishPathConfig.h"
#include "engine/base/Types.h"

#include <cstdint>
#include <string>
#include <vector>

class JsonDataUtil {
public:
    /// Creates and loads the tables on the first call; null when a data file is missing (the next
    /// call starts again from nothing).
    static JsonDataUtil* getInstance();
    /// The file that stopped the last failed load (empty after a successful one).
    static const std::string& lastFailedFile();
    static void DestoryInstance();
    /// The screen size the paths and formations are scaled to. Unset (or set to zero), it is the
    /// director's design size at load time; tests and tools set it to load without a director.
    static void setScreenSize(const eng::Size& size);
    static eng::Size getScreenSize();

    virtual ~JsonDataUtil() = default;

    /// Room 1's battery ids ("betterys" split on "|"); empty when there is no room 1 (which is then
    /// added as a default record).
    std::vector<int32_t> getBattery();
    /// A copy of room 1's fish kind ids.
    std::vector<int32_t> getFishModel();

    BatteryModelConfig m_batteryModelConfig;
    BulletModelConfig m_bulletModelConfig;
    CFishModelConfig m_cfishModelConfig;
    FishCollectModelConfig m_fishCollectModelConfig;
    RoomModelConfig m_roomModelConfig;
    FishGroupModelConfig m_fishGroupModelConfig;
    PlayerModelConfig m_playerModelConfig;
    FishModelConfig m_fishModelConfig;
    FishPathConfig m_fishPathConfig;
    FishCollectConfig m_fishCollectConfig;
    ShopModelConfig m_shopModelConfig;
    DailyTaskModelConfig m_dailyTaskModelConfig;
    DailyLoginConfig m_dailyLoginConfig;

    static JsonDataUtil* m_JsonUtils;

private:
    JsonDataUtil() = default;
    bool loadAll();
};
