// Any bytes as a property list (sprite sheets, particles and shapes all come through this reader).
#include "engine/base/Log.h"
#include "engine/io/PlistReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogSink([](eng::LogLevel, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const eng::ValueMap map = eng::PlistReader::readBuffer(reinterpret_cast<const char*>(data), size, "fuzz");
    for (const auto& [key, value] : map) {
        float x, y, w, h;
        const std::string text = value.asString();
        eng::PlistReader::parsePoint(text, x, y);
        eng::PlistReader::parseRect(text, x, y, w, h);
    }
    return 0;
}
