// Any bytes as the save file, read through the player record's own loader as a start would.
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "player/PlayerInfoManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
std::string g_saveFile;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    eng::setLogSink([](eng::LogLevel, const std::string&) {});
    char folder[] = "/tmp/reefshot-fuzz-save-XXXXXX";
    if (!mkdtemp(folder))
        std::abort();
    eng::FileUtils::getInstance()->setWritablePath(folder);
    const std::string writable = eng::FileUtils::getInstance()->getWritablePath();
    PlayerInfoManager::makeDir(writable + "msg");
    g_saveFile = writable + "msg/msg.json";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (FILE* f = std::fopen(g_saveFile.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    PlayerInfoManager::DesToryUserInfoManager();
    PlayerInfoManager::getInstance()->loadDataFromFile();
    PlayerInfoManager::DesToryUserInfoManager();
    return 0;
}
