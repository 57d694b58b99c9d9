/*
 * Maps the device locale to a language code and the code to a text set. The locale is read once,
 * when the instance is made, so setDeviceLocale must come before the first getInstance.
 */
#include "data/LanguageUtils.h"

#include <cstring>

LanguageUtils* LanguageUtils::instance = nullptr;

namespace {
std::string g_deviceLocale;
}

void LanguageUtils::setDeviceLocale(const std::string& locale) { g_deviceLocale = locale; }

LanguageUtils* LanguageUtils::getInstance() {
    if (!instance) {
        instance = new LanguageUtils();
        instance->initLocalLanguageOfDevice();
    }
    return instance;
}

void LanguageUtils::destoryInstance() {
    delete instance;
    instance = nullptr;
}

std::string LanguageUtils::getLocalLanguageStr() const { return m_language == 0 ? "en_US" : "zh_CN"; }

void LanguageUtils::initLocalLanguageOfDevice() {
    // On the desktop the device language is the user's locale: LANG=zh_CN.UTF-8 and the like.
    const char* lang = g_deviceLocale.c_str();
    // An unset locale counts as English. "C" is compared whole and "C." as a prefix, so "C.UTF-8"
    // gives 0 too; "zh_TW" gives 1 and "fr_FR" 2.
    if (!*lang || std::strncmp(lang, "en", 2) == 0 || std::strcmp(lang, "C") == 0 ||
        std::strncmp(lang, "C.", 2) == 0 || std::strcmp(lang, "POSIX") == 0)
        m_language = 0;
    else if (std::strncmp(lang, "zh", 2) == 0)
        m_language = 1;
    else
        m_language = 2;
}
