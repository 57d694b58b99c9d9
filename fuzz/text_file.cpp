// Any bytes as a text file, and as the list and pair texts the tables split.
#include "data/StringUtil.h"
#include "data/TextUtils.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<TextUtils::TextMap> map(TextUtils::readStringMapFromString(text));
    for (const auto& [key, value] : *map)
        if (key.find('"') != std::string::npos || value.find('"') != std::string::npos)
            __builtin_trap(); // neither side can hold a quote
    TextUtils::split(text, "|");
    int32_t pair[2] = {0, 0};
    TextUtils::getPlistRang(text, "_", pair);
    std::vector<std::string> pieces;
    StringUtil::split(text, ",", pieces);
    return 0;
}
