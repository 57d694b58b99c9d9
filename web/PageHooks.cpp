#include "PageHooks.h"

#include "Game/FishGameScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AllocationCounter.h"
#include "engine/io/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FrameStats.h"
#include "engine/web/BrowserImages.h"
#include "engine/web/WebView.h"
#include "player/PlayerInfoManager.h"
#include "ui/CommonScene.h"
#include "ui/FishLoginScene.h"
#include "ui/GameExitLayer.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

namespace {
long long g_frames = 0;

// The build lists the resource tree's JPEG pictures here.
const char* const kPictures[] = {
#include "WebPictureList.inc"
    nullptr};

// And its sound effects.
const char* const kEffects[] = {
#include "WebEffectList.inc"
    nullptr};

EM_JS(char*, web_language, (), {
    var lang = (navigator.language || "").replace("-", "_");
    var size = lengthBytesUTF8(lang) + 1;
    var ptr = _malloc(size);
    stringToUTF8(lang, ptr, size);
    return ptr;
});
// The exit dialog sits somewhere under the running scene (the HUD holds its modal layers).
bool showsExitDialog(const eng::Node* node, int depth) {
    if (dynamic_cast<const GameExitLayer*>(node))
        return true;
    if (depth == 0)
        return false;
    for (const eng::Node* child : node->getChildren())
        if (child->isVisible() && showsExitDialog(child, depth - 1))
            return true;
    return false;
}
} // namespace

void countPageFrame() {
    ++g_frames;
    // Counted from the first frame on: the same counter the desktop program and benchmarks read.
    if (g_frames == 1)
        eng::FrameStats::setAllocationCounter(&eng::allocations::countOnThisThread);
}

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

void preloadSoundEffects() {
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    for (const char* const* name = kEffects; *name; ++name)
        audio->preloadEffect(*name);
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
    const auto* layered = dynamic_cast<CommonScene*>(running);
    std::snprintf(text, sizeof text, "scene=%s coins=%lld frames=%lld layers=%d exit=%d allocs=%lld", scene,
                  info ? static_cast<long long>(info->coins) : -1LL, g_frames,
                  layered ? static_cast<int>(layered->getLayerStackSize()) : 0,
                  running && showsExitDialog(running, 4) ? 1 : 0, eng::FrameStats::get().last().allocations);
    return text;
}

extern "C" EMSCRIPTEN_KEEPALIVE void reefshot_page_leaving() {
    eng::Director* director = eng::Director::getInstance();
    if (!director->getRunningScene())
        return; // nothing loaded, nothing to keep
    // As a phone's game put away: the sound holds, the loop stops, and the record is written now.
    if (auto* view = dynamic_cast<eng::WebView*>(director->getView()))
        view->loseFocus();
    PlayerInfoManager::getInstance()->saveAll();
}
