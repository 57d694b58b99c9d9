// Any bytes as the XML constants, free paths and a formation file.
#include "engine/base/Log.h"
#include "data/FishCollectConfig.h"
#include "data/FishPathConfig.h"
#include "data/GameBasicConfig.h"
#include "data/XmlLoader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    eng::setLogSink([](eng::LogLevel, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    pugi::xml_document document;
    if (loadXmlFromBuffer(document, data, size, "fuzz").status != pugi::status_ok)
        return 0;
    GameBasicConfig constants;
    constants.initWithDocument(document);
    constants["BULLET_MAX_AMOUT"];
    FishPathConfig paths;
    paths.initWithDocument(document, eng::Size(1136, 640));
    FishCollectConfig formations;
    formations.addFormation(1, document, eng::Size(1136, 640));
    return 0;
}
