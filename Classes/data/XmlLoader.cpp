#include "data/XmlLoader.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <vector>

pugi::xml_parse_result loadXmlByFileName(pugi::xml_document& document, const std::string& path)
{
    document.reset();
    const std::vector<uint8_t> bytes = eng::FileUtils::getInstance()->getDataFromFile(path);
    if (bytes.empty()) {
        pugi::xml_parse_result missing;
        missing.status = pugi::status_file_not_found;
        eng::log("xml %s is missing or empty", path.c_str());
        return missing;
    }
    return loadXmlFromBuffer(document, bytes.data(), bytes.size(), path);
}

pugi::xml_parse_result loadXmlFromBuffer(pugi::xml_document& document, const void* data, size_t size,
                                         const std::string& nameForLog)
{
    document.reset();
    const pugi::xml_parse_result result =
        document.load_buffer(data, size, pugi::parse_default, pugi::encoding_auto);
    if (result.status != pugi::status_ok)
        eng::log("xml %s could not be parsed: %s at offset %lld", nameForLog.c_str(), result.description(),
                 static_cast<long long>(result.offset));
    return result;
}
