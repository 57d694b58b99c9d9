#pragma once
// Small per-device settings, kept as an XML file ("UserDefault.xml") in the writable directory.
// Reads fall back to the given default when a key is missing or unreadable; writes are kept in
// memory until flush() (setters do not flush on their own).
#include <map>
#include <string>

namespace eng {

class UserDefault {
public:
    static UserDefault* getInstance();
    /// Forgets the in-memory values (unflushed changes are lost); the next getInstance reloads.
    static void destroyInstance();

    bool getBoolForKey(const char* key, bool defaultValue = false) const;
    int getIntegerForKey(const char* key, int defaultValue = 0) const;
    float getFloatForKey(const char* key, float defaultValue = 0.f) const;
    double getDoubleForKey(const char* key, double defaultValue = 0.0) const;
    std::string getStringForKey(const char* key, const std::string& defaultValue = "") const;

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);
    void deleteValueForKey(const char* key);

    /// Writes every value to the file; false (and a log line) when it cannot.
    bool flush();
    /// The file in use: the writable directory + "UserDefault.xml".
    std::string getFilePath() const { return m_path; }

private:
    UserDefault();
    void load();
    const std::string* find(const char* key) const;

    std::string m_path;
    std::map<std::string, std::string> m_values;
};

} // namespace eng
