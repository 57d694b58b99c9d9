// The Linux program: reads the flags, opens a window (or runs headless on a simulated clock), runs
// the game's application and, at the end, leaves a screenshot and runs the game's exit hooks.
#include "CountingNew.h"
#include "DataFolder.h"
#include "GameVersion.h"
#include "SessionRun.h"
#include "data/ZpackUtil.h"
#include "engine/base/Log.h"
#include "engine/base/ProgramName.h"
#include "engine/base/Ref.h"
#include "engine/host/EngineHost.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/io/WritableFolder.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FrameStats.h"
#include "player/PlayerInfoManager.h"
#include "ui/AppDelegate.h"
#include "ui/HelpLayer.h"
#include "ui/LaunchOptions.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>

#ifndef REEFSHOT_INSTALLED_DATA_DIR
#define REEFSHOT_INSTALLED_DATA_DIR "" // a build without install rules looks only beside itself
#endif

namespace {

// Ends the loop once the requested amount of game time or frames has run.
void installStopCondition(const LaunchOptions& options) {
    if (options.seconds <= 0.0 && options.frames <= 0)
        return;
    auto* director = eng::Director::getInstance();
    auto elapsed = std::make_shared<double>(0.0);
    auto frames = std::make_shared<long>(0);
    director->addBeforeSchedulerHook([options, elapsed, frames, director](float dt) {
        // A paused game (the help open) steps no time, yet the run still has to end.
        *elapsed += eng::Clock::isHeld() ? director->getAnimationInterval() : dt;
        ++*frames;
        if ((options.frames > 0 && *frames >= options.frames) ||
            (options.seconds > 0.0 && *elapsed + 1e-9 >= options.seconds)) {
            director->setDrawingEnabled(true); // the last frame is drawn, for the screenshot
            director->end();
        }
    });
}

// F3 toggles the statistics line, F1 the help screen; F4 (collision shapes) and the rest reach the
// game's own listeners.
void installDebugKeys() {
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyPressed = [](eng::KeyCode code, eng::Event*) {
        eng::Director* director = eng::Director::getInstance();
        if (code == eng::KeyCode::F3)
            director->setDisplayStats(!director->isDisplayStats());
        if (code == eng::KeyCode::F1)
            HelpLayer::toggle();
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
}

} // namespace

int main(int argc, char** argv) {
    LaunchOptions options;
    std::string error;
    switch (parseLaunchOptions(argc, argv, options, error)) {
    case LaunchParse::Help:
        std::fputs(launchUsage(), stdout);
        return 0;
    case LaunchParse::Version:
        std::printf("reefshot %s\n", reefshot::gameVersion());
        return 0;
    case LaunchParse::Error:
        std::fprintf(stderr, "reefshot: %s\n%s", error.c_str(), launchUsage());
        return 2;
    case LaunchParse::Run:
        break;
    }
    readLaunchEnvironment(options, [](const char* name) { return std::getenv(name); });
    eng::setProgramName("reefshot");
    eng::setShownLogLevel(options.verbose ? eng::LogLevel::Debug : eng::LogLevel::Info);

    if (!options.seedGiven)
        options.seed = static_cast<uint64_t>(std::time(nullptr));
    if (const int status = sessionPrepare(options); status >= 0)
        return status;
    applyLaunchOptions(options);

    eng::FileUtils* files = eng::FileUtils::getInstance();
    // The data: --resources, else found from where the program lies (build tree or installed); the
    // player's files go to ~/.local/share/reefshot (or $XDG_DATA_HOME) either way.
    std::string packPath;
    if (!options.resources.empty()) {
        files->setResourceRoot(options.resources);
        packPath = ZpackUtil::packPathBeside(options.resources);
    } else {
        const DataFolder data = findDataFolder(programFolder(), REEFSHOT_INSTALLED_DATA_DIR);
        if (!data.found) {
            std::string looked;
            for (const std::string& dir : data.looked)
                looked += (looked.empty() ? "" : ", ") + dir;
            eng::logError("files", "no game data beside the program (looked in %s); give --resources DIR",
                          looked.c_str());
        }
        files->setResourceRoot(data.resourceRoot);
        packPath = data.packPath;
    }
    // The package answers first when present (the build packs the resource tree into it).
    if (!options.noPack)
        ZpackUtil::installIfPresent(packPath);
    if (!options.writable.empty())
        files->setWritablePath(options.writable);
    const std::string writable = files->getWritablePath();
    // One program per folder: two would overwrite each other's save and settings.
    bool inUse = false;
    if (std::string lockError; !eng::lockFolderForProcess(writable, lockError, &inUse)) {
        if (inUse)
            std::fprintf(stderr, "reefshot: %s; close that one first, or give this one another --writable\n",
                         lockError.c_str());
        else
            std::fprintf(stderr, "reefshot: %s; give --writable a folder the game can use\n",
                         lockError.c_str());
        return 4; // 3 is a refused round (damaged game files)
    }
    eng::removeStaleTemporaries(writable);
    // From here a kill or Ctrl-C leaves through the end of the loop, which saves.
    eng::Application::quitOnTerminationSignals();

    eng::Director* director = eng::Director::getInstance();
    int code = 0;
    eng::HostOptions host;
    host.width = options.width;
    host.height = options.height;
    host.title = "reefshot";
    host.wrapView = [&code](std::unique_ptr<eng::View> view) { return sessionView(std::move(view), code); };
    const bool started = options.headless ? eng::EngineHost::startHeadless(host, error)
                                          : eng::EngineHost::startWindowed(host, error);
    if (!started) {
        // A refused recording has printed its own reason and set the status.
        if (code != 0)
            return code;
        std::fprintf(stderr, "reefshot: %s\n", error.c_str());
        return 1;
    }
    if (options.headless && options.rasterise)
        if (auto* software = dynamic_cast<eng::SdlRenderer*>(director->getRenderer()))
            software->setRasteriseEveryFrame(true);
    installStopCondition(options);
    installDebugKeys();
    countAllocationsInFrameStats();
    if (!options.frameStats.empty() && !eng::FrameStats::get().writeLinesTo(options.frameStats.c_str())) {
        std::fprintf(stderr, "reefshot: cannot write the frame statistics to %s\n",
                     options.frameStats.c_str());
        return 1;
    }

    {
        AppDelegate app;
        code = app.run();
        eng::logDebug("desktop", "main loop ended; the exit's saves follow");
        if (code != 0)
            std::fprintf(stderr, "reefshot: the game could not start\n");
        if (code == 0 && requestedExitStatus() != 0)
            code = requestedExitStatus();
        if (!options.screenshot.empty()) {
            eng::Renderer* renderer = director->getRenderer();
            if (renderer && !director->isDrawingEnabled())
                director->drawFrame();
            if (!renderer || !renderer->saveScreenshot(options.screenshot)) {
                std::fprintf(stderr, "reefshot: could not write the screenshot %s\n",
                             options.screenshot.c_str());
                if (code == 0)
                    code = 1;
            }
        }
        // However the loop ended (time up, window closed, a signal, the game's own exit) the record
        // and the settings leave as the last frame showed them.
        PlayerInfoManager::getInstance()->saveAll();
        runExitHooks();
        code = sessionFinish(code);
        eng::UserDefault::flushNow();
        if (!eng::FrameStats::get().closeLines()) {
            std::fprintf(stderr, "reefshot: the frame statistics %s could not be written whole\n",
                         options.frameStats.c_str());
            if (code == 0)
                code = 1;
        }
        // A session whose progress could not be kept must not look like one that was.
        if (PlayerInfoManager::getInstance()->lastSaveFailed()) {
            std::fprintf(stderr,
                         "reefshot: the last save could not be written to %s; progress since the "
                         "last good save is lost\n",
                         PlayerInfoManager::getInstance()->getSavePath().c_str());
            if (code == 0)
                code = 5;
        }
    }
    eng::EngineHost::shutdown();
    // The writer thread ends here, in order, rather than while statics are being destroyed.
    PlayerInfoManager::getInstance()->stopSaveThread();
    return code;
}
