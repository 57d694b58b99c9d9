#pragma once
// The one place the engine's services are wired at start (clock, view, renderer, audio, file roots)
// and torn down at the end, in an order where nothing outlives what it refers to.
#include "engine/runtime/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct HostOptions {
    /// The screen sizes a start accepts, in pixels a side; anything else is refused before it is used.
    static constexpr int kSmallestSide = 64;
    static constexpr int kLargestSide = 16384;
    int width = 1136;
    int height = 640;
    /// Window title (windowed only).
    std::string title = "window";
    /// Empty keeps what the file utils already have (their defaults, or what the caller set).
    std::string resourceRoot;
    std::string writablePath;
    std::vector<std::string> searchPaths;
    /// Headless: where the simulated clock starts, in milliseconds since the epoch; negative is now.
    int64_t startMillis = -1;
    /// Headless: the software renderer on an offscreen surface (screenshots); off, the null renderer.
    bool offscreen = true;
    /// Headless: draw every frame; off, only frames drawn on request (software drawing is slow).
    bool drawEveryFrame = false;
    /// Wraps the platform's view before the director gets it (recording, replaying); null: as made.
    std::function<std::unique_ptr<View>(std::unique_ptr<View>)> wrapView;
};

class EngineHost {
public:
    /// Simulated clock, headless view, offscreen (or null) renderer, null audio. False, with `error`
    /// and nothing changed, for a screen size outside the bounds; false when `wrapView` refuses the view.
    static bool startHeadless(const HostOptions& options, std::string& error);
    /// Real clock, an SDL window with its renderer, the sound device on first use. Lives in the window
    /// target (reefshot_engine_window), which only programs with a window link.
    static bool startWindowed(const HostOptions& options, std::string& error);
    /// Real clock, WebGL on the page's canvas `selector`, the browser's input. Lives in engine/web/,
    /// which only the browser build compiles. False, with `error`, when the page gives no WebGL.
    static bool startInPage(const HostOptions& options, const std::string& selector, std::string& error);
    /// Scenes first, then the caches their nodes used, fonts, audio; the real clock again. Safe to
    /// call when nothing was started, and twice.
    static void shutdown();

private:
    static void applyFileRoots(const HostOptions& options);
    static bool installView(std::unique_ptr<View> view, const HostOptions& options, std::string& error);
};

} // namespace eng
