/*
 * Keeps one object, created on first use, that reads the engine's clock, splits it into local date
 * fields and matches text against a single cached regular expression.
 */
#include "player/CommonGlobal.h"

#include "engine/runtime/Clock.h"

#include <cstring>

namespace {
CommonGlobal* s_commonGlobal = nullptr;
}

CommonGlobal* CommonGlobal::getInstance() {
    if (!s_commonGlobal)
        s_commonGlobal = new CommonGlobal();
    return s_commonGlobal;
}

void CommonGlobal::destoryInstance() {
    if (s_commonGlobal)
        s_commonGlobal->release();
    // Cleared so that the next getInstance() creates a new object instead of handing out the
    // released one.
    s_commonGlobal = nullptr;
}

CommonGlobal::~CommonGlobal() {
    if (m_regexValid)
        regfree(&m_regex);
}

int64_t CommonGlobal::getSystemTime() const { return eng::Clock::nowSeconds(); }

int64_t CommonGlobal::getServerTime() const { return eng::Clock::nowMillis(); }

void CommonGlobal::getSystemCurrentTime(int& month, int& day, int& hour, int& minute, int& second) {
    time_t now = static_cast<time_t>(getSystemTime());
    localtime_r(&now, &m_lastTime);
    // tm_mon counts from 0: March is 2 there and 3 here.
    month = m_lastTime.tm_mon + 1;
    day = m_lastTime.tm_mday;
    hour = m_lastTime.tm_hour;
    minute = m_lastTime.tm_min;
    second = m_lastTime.tm_sec;
}

bool CommonGlobal::regexPattern(const std::string& text, const std::string& pattern) {
    // A pattern that failed to compile leaves m_regexValid false, so asking for it again compiles
    // it again.
    if (!m_regexValid || pattern != m_compiledPattern) {
        if (m_regexValid)
            regfree(&m_regex);
        m_regexValid = regcomp(&m_regex, pattern.c_str(), REG_EXTENDED | REG_NOSUB) == 0;
        m_compiledPattern = pattern;
        if (!m_regexValid)
            return false;
    }
    char buf[255];
    // The 255-byte buffer keeps one byte for the terminator: a 300-byte text is cut to 254, and
    // "$" then matches at the cut.
    size_t n = text.size() < 254 ? text.size() : 254;
    std::memcpy(buf, text.data(), n);
    buf[n] = '\0';
    return regexec(&m_regex, buf, 0, nullptr, 0) == 0;
}
