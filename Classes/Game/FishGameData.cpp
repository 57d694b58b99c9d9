/*
 * Keeps the single set of entity tables and loads it on first access. getInstance() builds the
 * object and init() loads the tables in order; a failure discards the object and returns null, so
 * the next call tries the whole load again. The failed file's name lives outside the object, which
 * is why it can still be read afterwards.
 */
#include "Game/FishGameData.h"

#include "engine/base/Log.h"

namespace {
FishGameData* s_fishGameData = nullptr;
std::string s_failedFile;
} // namespace

const std::string& FishGameData::lastFailedFile() { return s_failedFile; }

FishGameData* FishGameData::getInstance() {
    if (!s_fishGameData) {
        s_fishGameData = new FishGameData();
        if (!s_fishGameData->init()) {
            eng::logError("data", "init game data Fail!");
            delete s_fishGameData;
            s_fishGameData = nullptr;
        }
    }
    return s_fishGameData;
}

void FishGameData::closeInstance() {
    delete s_fishGameData;
    s_fishGameData = nullptr;
}

FishGameData* FishGameData::installUnloaded() {
    delete s_fishGameData;
    s_fishGameData = new FishGameData();
    return s_fishGameData;
}

namespace {
// Loads one table; a failure names it, and the && chain below stops at the first one.
template <class Table> bool loaded(Table& table, const char* name, const char* file) {
    if (table.init())
        return true;
    eng::logError("data", "init %s Fail!", name);
    s_failedFile = file;
    return false;
}
} // namespace

bool FishGameData::init() {
    // Cleared first, so a successful retry does not leave the name of an earlier failure behind.
    s_failedFile.clear();
    return loaded(m_batteryModelConfig, "battery_model_cfg", BatteryModel::kFileName) &&
           loaded(m_bulletModelConfig, "bullet_model_cfg", BulletModel::kFileName) &&
           loaded(m_cfishModelConfig, "cfish_model_cfg", CFishModel::kFileName) &&
           loaded(m_gameBasicConfig, "game_basic_config", GameBasicConfig::kFileName) &&
           loaded(m_animateFrameConfig, "animate_frame_cfg", "animation/fish_*.plist");
}
