#pragma once
#include <string>

/// The device language, as the engine's language code: 0 English, 1 Chinese, other values other languages.
class LanguageUtils {
public:
    static LanguageUtils* getInstance();
    static void destoryInstance();
    virtual ~LanguageUtils() = default;

    /// "en_US" for English, "zh_CN" for every other language (the game ships those two text sets).
    std::string getLocalLanguageStr() const;
    int getLocalLanguage() const { return m_language; }
    void setLocalLanguage(int code) { m_language = code; }
    /// The desktop user's locale (LANG), handed in at start; read when the instance is made.
    static void setDeviceLocale(const std::string& locale);

private:
    LanguageUtils() = default;
    void initLocalLanguageOfDevice();

    static LanguageUtils* instance;
    int m_language = 0;
};
