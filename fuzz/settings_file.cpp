// Any bytes as the per-device settings file, read back as a start would and written again.
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogSink([](eng::LogLevel, const std::string&) {});
    // mkdtemp writes the unique name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/reefshot-fuzz-settings-XXXXXX";
    if (!mkdtemp(folder))
        std::abort();
    eng::FileUtils::getInstance()->setWritablePath(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The instance must go before the file is written and come back after it is closed; one kept
    // from the last run would still hold the old input's values.
    eng::UserDefault::destroyInstance();
    const std::string path = eng::FileUtils::getInstance()->getWritablePath() + "UserDefault.xml";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    for (const char* key : {"AudioStatus", "day", "LoginDaily", "dibao", ""}) {
        settings->getIntegerForKey(key);
        settings->getBoolForKey(key);
        settings->getFloatForKey(key);
        settings->getStringForKey(key);
    }
    // Setting a value and flushing takes the writing path over whatever the damaged file left
    // loaded.
    settings->setIntegerForKey("day", 7);
    settings->flush();
    eng::UserDefault::destroyInstance();
    return 0;
}
