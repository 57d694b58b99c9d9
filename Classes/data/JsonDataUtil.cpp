/*
 * Owns the one shared set of data tables and loads it in a fixed order, stopping at the first
 * failure. getInstance creates the object and runs loadAll; if that fails, the object is destroyed
 * and the caller gets null. The screen size and the failed file's name live outside the object, so
 * they outlast it. A screen size must be set before the first getInstance, since points are scaled
 * while loading.
 */
#include "data/JsonDataUtil.h"

#include "data/TextUtils.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"

JsonDataUtil* JsonDataUtil::m_JsonUtils = nullptr;

namespace {
// Zero until set: then the director's design size at load time is used.
eng::Size g_screenSize;
std::string g_failedFile;

// One table; on failure it names the file for the player's message.
template <class Table> bool loadTable(Table& table) {
    if (table.init())
        return true;
    g_failedFile = Table::Record::kFileName;
    return false;
}
} // namespace

const std::string& JsonDataUtil::lastFailedFile() { return g_failedFile; }

JsonDataUtil* JsonDataUtil::getInstance() {
    if (!m_JsonUtils) {
        // Published before loading: the formations read the already loaded formation table through it.
        m_JsonUtils = new JsonDataUtil();
        // loadAll calls getInstance itself; with the pointer already set, that inner call returns
        // at once instead of starting a second load.
        if (!m_JsonUtils->loadAll()) {
            eng::logError("data", "data tables could not be loaded");
            DestoryInstance();
        }
    }
    return m_JsonUtils;
}

void JsonDataUtil::DestoryInstance() {
    // Pointers handed out earlier dangle after this; the next getInstance loads everything again.
    delete m_JsonUtils;
    m_JsonUtils = nullptr;
}

void JsonDataUtil::setScreenSize(const eng::Size& size) { g_screenSize = size; }

eng::Size JsonDataUtil::getScreenSize() {
    // Both sides must be positive: 800 x 0 counts as unset.
    if (g_screenSize.width > 0 && g_screenSize.height > 0)
        return g_screenSize;
    return eng::Director::getInstance()->getWinSize();
}

bool JsonDataUtil::loadAll() {
    const eng::Size screen = getScreenSize();
    g_failedFile.clear();
    // The && chain stops at the first failing table, so g_failedFile names that one.
    if (!(loadTable(m_batteryModelConfig) && loadTable(m_bulletModelConfig) &&
          loadTable(m_cfishModelConfig) && loadTable(m_fishCollectModelConfig) &&
          loadTable(m_roomModelConfig) && loadTable(m_fishGroupModelConfig) &&
          loadTable(m_playerModelConfig) && loadTable(m_fishModelConfig)))
        return false;
    if (!m_fishPathConfig.init(screen)) {
        g_failedFile = FishPathConfig::kFileName;
        return false;
    }
    // Needs the formation table loaded above, which lists the files to read.
    if (!m_fishCollectConfig.init(getInstance()->m_fishCollectModelConfig, screen)) {
        g_failedFile = m_fishCollectConfig.m_failedFile;
        return false;
    }
    return loadTable(m_shopModelConfig) && loadTable(m_dailyTaskModelConfig) && loadTable(m_dailyLoginConfig);
}

std::vector<int32_t> JsonDataUtil::getBattery() {
    return TextUtils::split(m_roomModelConfig.m_datas[1].betterys, "|");
}

std::vector<int32_t> JsonDataUtil::getFishModel() { return m_roomModelConfig.m_datas[1].fishId; }
