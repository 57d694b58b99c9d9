#include "data/JsonDataUtil.h"

#include "data/TextUtils.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"

JsonDataUtil* JsonDataUtil::m_JsonUtils = nullptr;

namespace {
// Zero until set: then the director's design size at load time is used.
eng::Size g_screenSize;
}

JsonDataUtil* JsonDataUtil::getInstance()
{
    if (!m_JsonUtils) {
        // Published before loading: the formations read the already loaded formation table through it.
        m_JsonUtils = new JsonDataUtil();
        if (!m_JsonUtils->loadAll()) {
            eng::log("data tables could not be loaded");
            DestoryInstance();
        }
    }
    return m_JsonUtils;
}

void JsonDataUtil::DestoryInstance()
{
    delete m_JsonUtils;
    m_JsonUtils = nullptr;
}

void JsonDataUtil::setScreenSize(const eng::Size& size)
{
    g_screenSize = size;
}

eng::Size JsonDataUtil::getScreenSize()
{
    if (g_screenSize.width > 0 && g_screenSize.height > 0)
        return g_screenSize;
    return eng::Director::getInstance()->getWinSize();
}

bool JsonDataUtil::loadAll()
{
    const eng::Size screen = getScreenSize();
    return m_batteryModelConfig.init() && m_bulletModelConfig.init() && m_cfishModelConfig.init() &&
           m_fishCollectModelConfig.init() && m_roomModelConfig.init() && m_fishGroupModelConfig.init() &&
           m_playerModelConfig.init() && m_fishModelConfig.init() && m_fishPathConfig.init(screen) &&
           m_fishCollectConfig.init(getInstance()->m_fishCollectModelConfig, screen) &&
           m_shopModelConfig.init() && m_dailyTaskModelConfig.init() && m_dailyLoginConfig.init();
}

std::vector<int32_t> JsonDataUtil::getBattery()
{
    return TextUtils::split(m_roomModelConfig.m_datas[1].betterys, "|");
}

std::vector<int32_t> JsonDataUtil::getFishModel()
{
    return m_roomModelConfig.m_datas[1].fishId;
}
