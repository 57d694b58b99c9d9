// Any bytes as a data table: the loader must keep to its rules (skip, merge, empty) without crashing.
#include "data/DataTables.h"
#include "engine/base/Log.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogSink([](eng::LogLevel, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    // The first byte picks the table so every record's reader is exercised.
    const int which = size ? data[0] % 4 : 0;
    if (size)
        ++text, --size;
    switch (which) {
    case 0: {
        FishModelConfig t;
        t.initWithData(text, size, "fuzz");
        break;
    }
    case 1: {
        RoomModelConfig t;
        t.initWithData(text, size, "fuzz");
        for (auto& [id, room] : t.m_datas)
            room.getFishCollectID();
        break;
    }
    case 2: {
        FishCollectModelConfig t;
        t.initWithData(text, size, "fuzz");
        break;
    }
    default: {
        ShopModelConfig t;
        t.initWithData(text, size, "fuzz");
        CFishModelConfig c;
        c.initWithData(text, size, "fuzz");
        break;
    }
    }
    return 0;
}
