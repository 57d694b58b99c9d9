#pragma once
// The gameplay constants of "configs/gameBasic.xml": <Datas><x key="NAME">value</x>...</Datas>.
#include <pugixml.hpp>

#include <map>
#include <set>
#include <string>

class GameBasicConfig {
public:
    static constexpr const char* kFileName = "configs/gameBasic.xml";

    virtual ~GameBasicConfig() = default;

    /// False only when the file cannot be loaded; a document without "Datas" gives no constants.
    bool init();
    bool initWithDocument(const pugi::xml_document& document);
    /// The constant's value; a name not in the file is added with 0.
    float operator[](const std::string& key) { return m_values[key]; }

    std::map<std::string, float> m_values;
    /// Keys whose text does not start with a number (they read 0).
    std::set<std::string> m_notNumbers;
};
