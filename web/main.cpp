// The browser program: the page has fetched the resource package into /pack and loaded the
// writable folder from IndexedDB into /save before main runs. Main hands the pictures to the
// browser to decode, then the page's animation frames drive the game until it ends.
#include "data/ZpackUtil.h"
#include "engine/base/Log.h"
#include "engine/base/ProgramName.h"
#include "engine/host/EngineHost.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/io/WritableFolder.h"
#include "engine/runtime/Director.h"
#include "engine/web/BrowserImages.h"
#include "player/PlayerInfoManager.h"
#include "ui/AppDelegate.h"
#include "ui/LaunchOptions.h"

#include "PageHooks.h"

#include <emscripten.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {
constexpr const char* kCanvas = "#canvas";
AppDelegate* g_app = nullptr; // lives for the page
bool g_started = false;

// Tells the page what happened (it shows the message over the canvas).
EM_JS(void, web_page_says, (const char* kind, const char* text), {
    if (Module.reefshotSays)
        Module.reefshotSays(UTF8ToString(kind), UTF8ToString(text));
});

EM_JS(int, web_canvas_width, (), { return document.querySelector("#canvas").width; });
EM_JS(int, web_canvas_height, (), { return document.querySelector("#canvas").height; });

void finish() {
    // However the game ended, the record and the settings leave as the last frame showed them.
    PlayerInfoManager::getInstance()->saveAll();
    runExitHooks();
    eng::UserDefault::flushNow();
    web_page_says("ended", "The game has ended. Reload the page to play again.");
}

bool start() {
    eng::HostOptions host;
    host.width = web_canvas_width();
    host.height = web_canvas_height();
    host.title = "reefshot";
    std::string error;
    if (!eng::EngineHost::startInPage(host, kCanvas, error)) {
        web_page_says("nowebgl", error.c_str());
        return false;
    }
    g_app = new AppDelegate();
    if (!g_app->applicationDidFinishLaunching()) {
        web_page_says("error", "The game could not start; the console names the damaged file.");
        return false;
    }
    preloadSoundEffects();
    web_page_says("started", "");
    return true;
}

void frame() {
    eng::Director* director = eng::Director::getInstance();
    if (!g_started) {
        // The pictures decode while the loading bar is still up; the title waits for them.
        if (eng::BrowserImages::pending() > 0)
            return;
        g_started = true;
        if (!start())
            emscripten_cancel_main_loop();
        return;
    }
    if (director->isEnding()) {
        emscripten_cancel_main_loop();
        finish();
        return;
    }
    if (director->isAnimating()) {
        director->mainLoop();
        countPageFrame();
    }
}
} // namespace

int main() {
    eng::setProgramName("reefshot");
    eng::setShownLogLevel(eng::LogLevel::Info);
    LaunchOptions options;
    options.seed = static_cast<uint64_t>(std::time(nullptr));
    readLaunchEnvironment(options, [](const char* name) -> const char* {
        // The page's language stands for LANG; the game reads no other switch here.
        static std::string language = pageLanguage();
        return std::string(name) == "LANG" && !language.empty() ? language.c_str() : nullptr;
    });
    applyLaunchOptions(options);

    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setResourceRoot("/res");
    if (!ZpackUtil::installIfPresent("/pack/brinka_pack"))
        eng::logWarning("main", "no resource package; reading the loose files");
    files->setWritablePath("/save");
    eng::removeStaleTemporaries("/save");
    decodePicturesInBrowser();
    emscripten_set_main_loop(&frame, 0, 0);
    return 0;
}
