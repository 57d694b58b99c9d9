#include "Game/FishGameData.h"

#include "engine/base/Log.h"

namespace {
FishGameData* s_fishGameData = nullptr;
}

FishGameData* FishGameData::getInstance()
{
    if (!s_fishGameData) {
        s_fishGameData = new FishGameData();
        if (!s_fishGameData->init()) {
            eng::log("init game data Fail!");
            delete s_fishGameData;
            s_fishGameData = nullptr;
        }
    }
    return s_fishGameData;
}

void FishGameData::closeInstance()
{
    delete s_fishGameData;
    s_fishGameData = nullptr;
}

FishGameData* FishGameData::installUnloaded()
{
    delete s_fishGameData;
    s_fishGameData = new FishGameData();
    return s_fishGameData;
}

bool FishGameData::init()
{
    if (!m_batteryModelConfig.init()) {
        eng::log("init battery_model_cfg Fail!");
        return false;
    }
    if (!m_bulletModelConfig.init()) {
        eng::log("init bullet_model_cfg Fail!");
        return false;
    }
    if (!m_cfishModelConfig.init()) {
        eng::log("init cfish_model_cfg Fail!");
        return false;
    }
    if (!m_gameBasicConfig.init()) {
        eng::log("init game_basic_config Fail!");
        return false;
    }
    if (!m_animateFrameConfig.init()) {
        eng::log("init animate_frame_cfg Fail!");
        return false;
    }
    return true;
}
