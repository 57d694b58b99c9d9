#pragma once
// Process-wide values that are not player data: the game clock, the local date, the day-login flag
// and the seconds since the player last acted.
#include "engine/base/Ref.h"

#include <cstdint>
#include <ctime>
#include <regex.h>
#include <string>

class CommonGlobal : public eng::Ref {
public:
    static CommonGlobal* getInstance();
    static void destoryInstance();

    /// Whole seconds since the epoch, from the engine's clock.
    int64_t getSystemTime() const;
    /// Milliseconds since the epoch, from the engine's clock (headless runs see simulated time).
    int64_t getServerTime() const;
    /// The local date and time now; month is 1..12.
    void getSystemCurrentTime(int& month, int& day, int& hour, int& minute, int& second);

    void setDayLoginTimes(int times) { m_dayLoginTimes = times; }
    int getDayLoginTimes() const { return m_dayLoginTimes; }

    void reset() { m_idleSeconds = 0.f; }
    void setCount(float seconds) { m_idleSeconds += seconds; }
    float differ() const { return m_idleSeconds; }

    /// True when the POSIX extended pattern matches somewhere in the first 254 bytes of `text`;
    /// false for a pattern that does not compile. The last pattern stays compiled, so calling it
    /// every frame with the same pattern allocates nothing.
    bool regexPattern(const std::string& text, const std::string& pattern);

    int backgroundNumber = 0; ///< 1..3, chosen by the title scene; read directly

private:
    CommonGlobal() = default;
    ~CommonGlobal() override;

    struct tm m_lastTime {};
    float m_idleSeconds = 0.f;
    int m_dayLoginTimes = 0;

    std::string m_compiledPattern;
    regex_t m_regex{};
    bool m_regexValid = false;
};
