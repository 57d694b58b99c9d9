#pragma once
// The XML targets start alike: logs silenced, the input parsed the way the game parses its files.
#include "data/XmlLoader.h"
#include "engine/base/Log.h"

#include <cstddef>
#include <cstdint>

// Damaged input is the point here; its log lines would only bury the fuzzer's own output.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogSink([](eng::LogLevel, const std::string&) {});
    return 0;
}

/// False when the loader refuses the bytes: there is nothing further to feed.
inline bool parseXmlInput(pugi::xml_document& document, const uint8_t* data, size_t size) {
    return loadXmlFromBuffer(document, data, size, "fuzz").status == pugi::status_ok;
}
