#include "PageHooks.h"

#include "Game/FishGameScene.h"
#include "engine/io/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/web/BrowserImages.h"
#include "player/PlayerInfoManager.h"
#include "ui/FishLoginScene.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

namespace {
long long g_frames = 0;

// The build lists the resource tree's JPEG pictures here.
const char* const kPictures[] = {
#include "WebPictureList.inc"
    nullptr};

EM_JS(char*, web_language, (), {
    var lang = (navigator.language || "").replace("-", "_");
    var size = lengthBytesUTF8(lang) + 1;
    var ptr = _malloc(size);
    stringToUTF8(lang, ptr, size);
    return ptr;
});
} // namespace

void countPageFrame() { ++g_frames; }

std::string pageLanguage() {
    char* lang = web_language();
    std::string out = lang ? lang : "";
    std::free(lang);
    return out;
}

void decodePicturesInBrowser() {
    eng::BrowserImages::install();
    eng::FileUtils* files = eng::FileUtils::getInstance();
    for (const char* const* name = kPictures; *name; ++name) {
        const std::vector<uint8_t> bytes = files->getDataFromFile(*name);
        eng::BrowserImages::decodeLater(bytes.data(), bytes.size());
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* reefshot_state() {
    static char text[160];
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    const char* scene = dynamic_cast<FishGameScene*>(running)    ? "game"
                        : dynamic_cast<FishLoginScene*>(running) ? "title"
                        : running                                ? "other"
                                                                 : "none";
    // Before the first scene the record is not loaded yet: asking for it here would load it early.
    PlayerInfo* info = running ? PlayerInfoManager::getInstance()->getPlayerInfo() : nullptr;
    std::snprintf(text, sizeof text, "scene=%s coins=%lld frames=%lld", scene,
                  info ? static_cast<long long>(info->coins) : -1LL, g_frames);
    return text;
}
