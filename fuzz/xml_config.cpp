// Any bytes as the XML constants, free paths and a formation file.
#include "XmlInput.h"
#include "data/FishCollectConfig.h"
#include "data/FishPathConfig.h"
#include "data/GameBasicConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pugi::xml_document document;
    if (!parseXmlInput(document, data, size))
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
